@echo off
>>"%~dp0psexe-args.txt" echo %*
echo psexe.bat: %*
