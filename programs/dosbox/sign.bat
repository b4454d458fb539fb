@echo off
rem The sign with its name, in the code page of DOS/V (Shift-JIS).
RAVIK 電光掲示板
