/*
 * Builds the camera's output-names text and registers the control CGI's two answers on a
 * FakeHttpCamera.
 */
#include "peers/ptz_cgi.h"

namespace orvo::test {

std::string AuxNamesReply(const std::vector<std::string>& names) {
  std::string reply;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!names[i].empty()) reply += "aux_name_" + std::to_string(i + 1) + "=\"" + names[i] + "\"\n";
  return reply;
}

void ServePtzCgi(FakeHttpCamera& camera, const std::string& namesReply) {
  camera.Answer(kPtzCgiPath, HttpAnswer::Ok(kPtzCommandReply));
  camera.Answer(std::string(kPtzCgiPath) + "?method=inform&camera=1", HttpAnswer::Ok(namesReply));
}

}  // namespace orvo::test
