// A small program around GStreamer's RTSP server: serves an Annex B H.264
// file, looping, on 127.0.0.1 at "/h264" and "/hsub" (one shared stream
// each), behind Basic or Digest authentication.
//
//   orvo_rtsp_launcher FILE USER PASSWORD basic|digest [in-band|description]
//
// "in-band" (the default) repeats the parameter sets before every key
// frame; "description" sends them only in the session description.
//
// Prints "PORT <n>" on its standard output once it listens on an ephemeral
// port, and ends when its standard input closes (so it never outlives the
// test that started it).
#include <gst/gst.h>
#include <gst/rtsp-server/rtsp-server.h>
#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A raw H.264 file gets decoding times but no presentation times from the
// parser, so every RTP time stamp would be the same: take the decoding time
// (exact for streams without B-frames).
GstPadProbeReturn PresentationFromDecoding(GstPad*, GstPadProbeInfo* info, gpointer) {
  GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
  if (buffer && !GST_BUFFER_PTS_IS_VALID(buffer) && GST_BUFFER_DTS_IS_VALID(buffer)) {
    buffer = gst_buffer_make_writable(buffer);
    GST_BUFFER_PTS(buffer) = GST_BUFFER_DTS(buffer);
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
  }
  return GST_PAD_PROBE_OK;
}

void OnMediaConfigure(GstRTSPMediaFactory*, GstRTSPMedia* media, gpointer) {
  GstElement* element = gst_rtsp_media_get_element(media);
  GstElement* parser = gst_bin_get_by_name(GST_BIN(element), "parse");
  if (parser) {
    GstPad* pad = gst_element_get_static_pad(parser, "src");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &PresentationFromDecoding, nullptr, nullptr);
    gst_object_unref(pad);
    gst_object_unref(parser);
  }
  gst_object_unref(element);
}

GstRTSPMediaFactory* MakeFactory(const std::string& file, const char* configInterval) {
  GstRTSPMediaFactory* factory = gst_rtsp_media_factory_new();
  gchar* location = g_strescape(file.c_str(), nullptr);
  const std::string launch = std::string("( multifilesrc location=\"") + location +
                             "\" loop=true ! h264parse name=parse config-interval=" + configInterval +
                             " ! rtph264pay name=pay0 pt=96 )";
  g_free(location);
  gst_rtsp_media_factory_set_launch(factory, launch.c_str());
  gst_rtsp_media_factory_set_shared(factory, TRUE);
  gst_rtsp_media_factory_add_role(factory, "viewer", GST_RTSP_PERM_MEDIA_FACTORY_ACCESS, G_TYPE_BOOLEAN, TRUE,
                                  GST_RTSP_PERM_MEDIA_FACTORY_CONSTRUCT, G_TYPE_BOOLEAN, TRUE, nullptr);
  g_signal_connect(factory, "media-configure", G_CALLBACK(&OnMediaConfigure), nullptr);
  return factory;
}

gboolean OnInputClosed(GIOChannel*, GIOCondition, gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  gst_init(&argc, &argv);
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: %s FILE USER PASSWORD basic|digest [in-band|description]\n", argv[0]);
    return 2;
  }
  const std::string file = argv[1];
  const bool digest = std::strcmp(argv[4], "digest") == 0;
  const char* configInterval = argc == 6 && std::strcmp(argv[5], "description") == 0 ? "0" : "-1";

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  GstRTSPServer* server = gst_rtsp_server_new();
  gst_rtsp_server_set_address(server, "127.0.0.1");
  gst_rtsp_server_set_service(server, "0");

  GstRTSPAuth* auth = gst_rtsp_auth_new();
  GstRTSPToken* token = gst_rtsp_token_new(GST_RTSP_TOKEN_MEDIA_FACTORY_ROLE, G_TYPE_STRING, "viewer", nullptr);
  if (digest) {
    gst_rtsp_auth_set_supported_methods(auth, GST_RTSP_AUTH_DIGEST);
    gst_rtsp_auth_add_digest(auth, argv[2], argv[3], token);
  } else {
    gst_rtsp_auth_set_supported_methods(auth, GST_RTSP_AUTH_BASIC);
    gchar* basic = gst_rtsp_auth_make_basic(argv[2], argv[3]);
    gst_rtsp_auth_add_basic(auth, basic, token);
    g_free(basic);
  }
  gst_rtsp_token_unref(token);
  gst_rtsp_server_set_auth(server, auth);
  g_object_unref(auth);

  GstRTSPMountPoints* mounts = gst_rtsp_server_get_mount_points(server);
  gst_rtsp_mount_points_add_factory(mounts, "/h264", MakeFactory(file, configInterval));
  gst_rtsp_mount_points_add_factory(mounts, "/hsub", MakeFactory(file, configInterval));
  g_object_unref(mounts);

  if (gst_rtsp_server_attach(server, nullptr) == 0) {
    std::fprintf(stderr, "cannot listen\n");
    return 1;
  }
  GIOChannel* input = g_io_channel_unix_new(0);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), &OnInputClosed, loop);
  std::printf("PORT %d\n", gst_rtsp_server_get_bound_port(server));
  std::fflush(stdout);
  g_main_loop_run(loop);
  g_io_channel_unref(input);
  g_object_unref(server);
  g_main_loop_unref(loop);
  return 0;
}
