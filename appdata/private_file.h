#pragma once

#include <string>

#include "foundation/net/net_xml_message.h"

namespace kavrin::pova::orlen {

// Saves a document that holds a subscriber's data (the login, the account caches) in the home
// folder, made when missing, as a file only its owner may read; replaced atomically. Errors
// reach the caller.
void SavePrivateFile(net::NetXmlMessage& message, const std::string& path);

}  // namespace kavrin::pova::orlen
