// Name resolution that a stopped thread can abandon.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <string_view>

#include "platform/base/wintypes.h"
#include "platform/net/stream_socket.h"

namespace orvo::net {

struct ResolvedAddress {
  sockaddr_storage address{};
  socklen_t length = 0;
};

// The first address of `host` with `port` filled in: a numeric IPv4 or IPv6
// address is taken as it stands, a name is looked up as IPv4. The lookup runs
// on a helper thread, so the caller returns within about 50 ms once its alive
// flag is cleared or `timeoutMs` (0: none) has passed; an abandoned lookup
// finishes and cleans up on its own. On failure `error` says why.
bool ResolveHost(std::string_view host, WORD port, DWORD timeoutMs, ResolvedAddress& out, SocketError& error);

}  // namespace orvo::net
