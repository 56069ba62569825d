// The in-process SMS gateway of the shell tests, built into this test program as well.
#include "../shell/fakegateway.cpp"
