@echo off
rem Opened by Halwatch (hidden, as LocalSystem) after a certificate downloaded without error.
rem Put in the endpoint and the PFX password. A PFX path that holds a blank keeps quotes of its
rem own: "\"C:\Program Files\Halwatch\site.pfx\""
cd /d "%~dp0"
Halbind.exe 0.0.0.0:443 site.pfx change-me >reload-last.txt 2>&1
rem Exit code 1: the certificate was refused, or the new binding was (the output says which).
if errorlevel 1 (
  copy /y reload-last.txt reload-failed.txt >nul 2>&1
  eventcreate /t ERROR /l APPLICATION /so HalwatchReload /id 1 /d "Halbind failed: see reload-failed.txt beside Halwatch.exe" >nul 2>&1
)
