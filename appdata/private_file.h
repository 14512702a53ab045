#pragma once

#include <string>

#include "foundation/net/net_xml_message.h"

namespace kavrin::pova::orlen {

// Saves a document of the client's in the home (the login, the caches, the settings, the notice
// lists) as a file only its owner may read, in folders made for its owner alone when missing;
// replaced atomically. Errors reach the caller.
void SavePrivateFile(net::NetXmlMessage& message, const std::string& path);

}  // namespace kavrin::pova::orlen
