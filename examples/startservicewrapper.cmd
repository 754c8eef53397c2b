@echo off
rem Started hidden by the Halwatch service when it starts (as LocalSystem, in this directory).
rem Start the application whose certificates Halwatch keeps current, for example:
rem net start W3SVC
