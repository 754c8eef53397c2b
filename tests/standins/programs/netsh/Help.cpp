/*
 * Prints netsh's usage text for each verb. It is printed alone as the answer to a help request,
 * with exit code 0. It is also printed after the syntax error message, with exit code 1. helpText
 * picks the text for the verb, and both entry points write only to stdout.
 */
#include "Help.h"

#include "common/Files.h"

namespace standins {

namespace {

const char addHelp[] =
    "\r\n"
    "Usage: add sslcert hostnameport=<name:port> | ipport=<ipaddr:port> | ccs=<port>\r\n"
    "        appid=<GUID>\r\n"
    "        [certhash=<string>]\r\n"
    "        [certstorename=<string>]\r\n"
    "        [verifyclientcertrevocation=enable|disable]\r\n"
    "\r\n"
    "Parameters:\r\n"
    "\r\n"
    "    Tag              Value\r\n"
    "    hostnameport   - Host name and port for the binding.\r\n"
    "    ipport         - IP address and port for the binding.\r\n"
    "    ccs            - Central Certificate Store binding port.\r\n"
    "    appid          - GUID to identify the owning application.\r\n"
    "    certhash       - The SHA hash of the certificate. This hash is\r\n"
    "                     20 bytes long and specified as a hex string.\r\n"
    "    certstorename  - Store name for the certificate. Required for\r\n"
    "                     host name based configurations. Defaults to MY\r\n"
    "                     for IP based configurations.\r\n"
    "    verifyclientcertrevocation - Turns on/off verification of\r\n"
    "                     revocation of client certificates.\r\n"
    "\r\n"
    "Remarks: Adds a new SSL server certificate binding and the corresponding\r\n"
    "         client certificate policies for an IP address or host name and a port.\r\n"
    "\r\n"
    "Examples:\r\n"
    "\r\n"
    "         add sslcert ipport=1.1.1.1:443 certhash=0102030405060708090A0B0C0D0E0F1011121314 "
    "appid={00112233-4455-6677-8899-AABBCCDDEEFF}\r\n"
    "         add sslcert hostnameport=www.contoso.com:443 certhash=0102030405060708090A0B0C0D0E0F1011121314 "
    "appid={00112233-4455-6677-8899-AABBCCDDEEFF} certstorename=MY\r\n"
    "\r\n";

// Delete takes only an endpoint parameter; main refuses certhash, appid and certstorename for it
// as a syntax error.
const char deleteHelp[] =
    "\r\n"
    "Usage: delete sslcert hostnameport=<name:port> | ipport=<ipaddr:port> | ccs=<port>\r\n"
    "\r\n"
    "Parameters:\r\n"
    "\r\n"
    "    Tag              Value\r\n"
    "    hostnameport   - Host name and port of the binding to delete.\r\n"
    "    ipport         - IP address and port of the binding to delete.\r\n"
    "    ccs            - Central Certificate Store binding port.\r\n"
    "\r\n"
    "Remarks: Deletes an SSL server certificate binding and the corresponding\r\n"
    "         client certificate policies for an IP address or host name and a port.\r\n"
    "\r\n"
    "Examples:\r\n"
    "\r\n"
    "         delete sslcert ipport=1.1.1.1:443\r\n"
    "         delete sslcert hostnameport=www.contoso.com:443\r\n"
    "\r\n";

// Show's endpoint is optional in brackets, matching main, which lists every binding when show gets
// no parameters.
const char showHelp[] =
    "\r\n"
    "Usage: show sslcert [hostnameport=<name:port> | ipport=<ipaddr:port> | ccs=<port>]\r\n"
    "\r\n"
    "Parameters:\r\n"
    "\r\n"
    "    Tag              Value\r\n"
    "    hostnameport   - Host name and port of the binding to show.\r\n"
    "    ipport         - IP address and port of the binding to show.\r\n"
    "    ccs            - Central Certificate Store binding port.\r\n"
    "\r\n"
    "Remarks: Displays SSL server certificate bindings and the corresponding\r\n"
    "         client certificate policies; without a parameter, all of them.\r\n"
    "\r\n"
    "Examples:\r\n"
    "\r\n"
    "         show sslcert\r\n"
    "         show sslcert ipport=1.1.1.1:443\r\n"
    "\r\n";

// Goes before the verb's usage text, so a syntax error prints this line, a blank line, and then
// the help.
const char syntaxError[] = "\r\nThe syntax supplied for this command is not valid. Check help for the correct syntax.\r\n";

const char* helpText(Verb verb)
{
    // Show breaks out to the return below, so Show and any value outside the three listed both get
    // the show text.
    switch (verb) {
    case Verb::Add:
        return addHelp;
    case Verb::Delete:
        return deleteHelp;
    case Verb::Show:
        break;
    }
    return showHelp;
}

} // namespace

int printHelp(Verb verb)
{
    // Asking for help counts as success, so the exit code is 0.
    writeStdout(helpText(verb));
    return 0;
}

int printSyntaxError(Verb verb)
{
    // The message and the help text are joined into one string and written in one call; the exit
    // code 1 marks the failure.
    writeStdout(std::string(syntaxError) + helpText(verb));
    return 1;
}

} // namespace standins
