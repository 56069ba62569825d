# Reads the reports AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer wrote for
# one test and prints one line per finding, tab-separated:
#   test  verdict  what  where
# verdict: "fails" when a frame lies in the program's own code (ROOT/src or ROOT/tests), or
# when the finding stopped the test midway; "outside" for a leak wholly inside Qt or the
# system, unless unproven is 1 (its stack may stop short of the program's code). where: the
# first frame in the program's code, as path:line in function.
# Used by tests/sanitizers/run:
#   awk -v test=NAME -v root=ROOT -v build=BUILD -v unproven=0|1 -f findings.awk REPORT...

function flush() {
  if (what != "") {
    verdict = (fatal || unproven || where != "") ? "fails" : "outside"
    printf "%s\t%s\t%s\t%s\n", test, verdict, what, (where == "" ? "-" : where)
  }
  what = ""
  where = ""
  fatal = 0
}

function begin(kind, stops) {
  flush()
  what = kind
  fatal = stops
}

# "path:line[:column]" in the program's code as "src/…:line", else "". A relative path is
# one the compiler was given in the build folder (BUILD), where every compile runs.
function ours(loc,   file, line) {
  if (loc ~ /^\(/) return ""
  if (!match(loc, /:[0-9]+(:[0-9]+)?$/)) return ""
  file = substr(loc, 1, RSTART - 1)
  line = substr(loc, RSTART + 1)
  sub(/:.*/, "", line)
  if (file !~ /^\//) file = build "/" file
  while (match(file, /\/([^\/.][^\/]*|\.[^\/.][^\/]*)\/\.\.\//))
    file = substr(file, 1, RSTART) substr(file, RSTART + RLENGTH)
  if (index(file, root "/src/") != 1 && index(file, root "/tests/") != 1) return ""
  return substr(file, length(root) + 2) ":" line
}

/Tracer caught signal|LeakSanitizer has encountered a fatal error/ {
  if (what != "LeakSanitizer: its tracer crashed, leaks not checked") begin("LeakSanitizer: its tracer crashed, leaks not checked", 1)
  next
}

/ERROR: AddressSanitizer: / {
  s = $0
  sub(/.*ERROR: AddressSanitizer: /, "", s)
  sub(/ on (unknown )?address.*/, "", s)
  sub(/ \(pc .*/, "", s)
  begin("AddressSanitizer: " s, 1)
  next
}

/ERROR: UndefinedBehaviorSanitizer: / {
  s = $0
  sub(/.*ERROR: UndefinedBehaviorSanitizer: /, "", s)
  sub(/ on (unknown )?address.*/, "", s)
  begin("UndefinedBehaviorSanitizer: " s, 1)
  next
}

/ runtime error: / {
  loc = $0
  sub(/: runtime error: .*/, "", loc)
  s = $0
  sub(/.*: runtime error: /, "", s)
  gsub(/0x[0-9a-f]+/, "0x…", s)
  begin("UndefinedBehaviorSanitizer: " s, 1)
  where = ours(loc)
  next
}

/^(Direct|Indirect) leak of / {
  s = $0
  sub(/ allocated from:.*/, "", s)
  begin("LeakSanitizer: " tolower(substr(s, 1, 1)) substr(s, 2), 0)
  next
}

/^ *#[0-9]+ 0x[0-9a-f]+ / {
  if (what == "" || where != "") next
  place = ours($NF)
  if (place == "") next
  fn = ""
  if ($3 == "in")
    for (i = 4; i < NF; ++i) fn = fn (fn == "" ? "" : " ") $i
  where = place (fn == "" ? "" : " in " fn)
  next
}

END { flush() }
