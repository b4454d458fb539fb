// AUTOEXEC.BAT, the start file: the commands the kernel runs once it is
// up, as a DOS batch file holds them, a line each, in Shift-JIS:
//
//   @ECHO OFF
//   DOSVFONT
//   RAVIK 電光掲示板 /w10000
//
// A line is a program of the root directory (NAME, NAME.COM or NAME.EXE,
// .COM first) and its command tail, or one of the commands REM and ECHO;
// "> NAME" sends the line's standard output to a file on the host.  '@'
// before a line keeps it from being shown while ECHO is on.  No variables,
// no jumps, no other batch files.
//
// The sign is the point of it all: the lines from the first that runs
// RAVIK on are run again, each time after a key, once the start file has
// ended.  A start file without a RAVIK line, or whose RAVIK never ran,
// stops the kernel with a message.
#pragma once

[[noreturn]] void run_start_file();
