// zeku-board moderate: the operator's moderation (moderation.h) from the
// command line, on the board's database; no network route reaches it.
#pragma once

extern const char *const ModerateUsage;

// `argv[0]` is "moderate". 0 done, 1 failed (no such run, a database that
// does not answer), 2 a bad command line.
int RunModerateCommand(int argc, char **argv);
