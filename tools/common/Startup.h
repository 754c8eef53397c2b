#pragma once

// Starts the class library for the program's application object; prints why when it cannot.
bool startFramework();
