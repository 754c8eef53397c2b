#pragma once

// All three act on the service named serviceName.
bool isServiceInstalled();

// Success also when the service is already there: an existing registration is left as it is.
bool installService();

// Success also when the service is not there; a running service is sent stop, not waited for.
bool uninstallService();
