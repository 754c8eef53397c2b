@echo off
rem Opened by Halwatch after a certificate downloaded without error.
rem A PFX path that holds a blank keeps quotes of its own: "\"C:\Program Files\Halwatch\site.pfx\""
rem Bind the new certificate to the HTTPS endpoint (password as in certs.conf):
cd /d "%~dp0"
Halbind.exe 0.0.0.0:443 site.pfx change-me > reload-last.txt
