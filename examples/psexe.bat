@echo off
rem Started by Halmail with the Exchange command as its arguments:
rem   Enable-ExchangeCertificate -Thumbprint HASH -Services SERVICES -Force -ErrorAction Stop
rem Halmail is a 32-bit program, so this cmd.exe is the 32-bit one: Sysnative reaches the 64-bit
rem PowerShell, the one that has the Exchange snap-in. Halmail reads the exit code (0: done).
"%SystemRoot%\Sysnative\WindowsPowerShell\v1.0\powershell.exe" -NoProfile -NonInteractive -Command "Add-PSSnapin Microsoft.Exchange.Management.PowerShell.SnapIn -ErrorAction Stop; %*"
exit /b %ERRORLEVEL%
