// The kinds of account service request; a reply is read by the kind of
// request that asked for it.
#pragma once

enum ApiRequestType { API_SIGN_IN = 1, API_DEVICE_LOOKUP = 2, API_SIGN_OUT = 3 };
