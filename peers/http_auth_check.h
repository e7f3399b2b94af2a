// The server side of HTTP authentication for the fakes: challenges and the
// checks of Basic and Digest (MD5, qop "auth") credentials.
#pragma once

#include <string>

namespace orvo::test {

constexpr char kFakeRealm[] = "orvo-camera";
constexpr char kFakeNonce[] = "6f72766f2d74657374206e6f6e6365";

// The WWW-Authenticate value for `scheme` ("Basic" or "Digest").
std::string AuthChallenge(const std::string& scheme);

// Whether an Authorization header value holds `user` and `password` in
// `scheme`, for a request of `method`.
bool CheckAuthorization(const std::string& authorization, const std::string& scheme, const std::string& method,
                        const std::string& user, const std::string& password);

}  // namespace orvo::test
