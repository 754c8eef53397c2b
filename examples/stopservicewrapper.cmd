@echo off
rem Started hidden by the Halwatch service when it stops.
rem net stop W3SVC
