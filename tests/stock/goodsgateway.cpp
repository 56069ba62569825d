// The fake SMS gateway of the shell tests, built into this test program too.
#include "shell/fakegateway.cpp"  // NOLINT(bugprone-suspicious-include)
