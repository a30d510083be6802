// FFmpeg's calls that this module makes, looked up in its libraries when media
// is first opened rather than linked into every program: most programs that
// link the module (the world and match runners, the editors' tools) never play
// a movie or a piece of music, and FFmpeg's libraries bring over a hundred
// shared libraries that each start would load and relocate. FFmpeg's headers
// still give the types, macros and inline helpers.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace plat::media {

// Each call with the library that holds it.
#define FEN_AV_CALLS(X)                                                                                     \
  X(avutil, av_channel_layout_copy) X(avutil, av_frame_alloc) X(avutil, av_frame_free)                      \
  X(avutil, av_frame_get_buffer) X(avutil, av_frame_unref) X(avutil, av_free) X(avutil, av_freep)           \
  X(avutil, av_log_set_level) X(avutil, av_malloc) X(avutil, av_opt_set_int) X(avutil, av_rescale)          \
  X(avutil, av_rescale_q)                                                                                   \
  X(swresample, swr_alloc_set_opts2) X(swresample, swr_convert) X(swresample, swr_free)                     \
  X(swresample, swr_get_out_samples) X(swresample, swr_init)                                                \
  X(swscale, sws_freeContext) X(swscale, sws_getCachedContext) X(swscale, sws_getContext)                   \
  X(swscale, sws_scale)                                                                                     \
  X(avcodec, av_packet_alloc) X(avcodec, av_packet_free) X(avcodec, av_packet_rescale_ts)                   \
  X(avcodec, av_packet_unref) X(avcodec, avcodec_alloc_context3) X(avcodec, avcodec_find_decoder)           \
  X(avcodec, avcodec_find_encoder) X(avcodec, avcodec_find_encoder_by_name)                                 \
  X(avcodec, avcodec_flush_buffers) X(avcodec, avcodec_free_context) X(avcodec, avcodec_open2)              \
  X(avcodec, avcodec_parameters_from_context) X(avcodec, avcodec_parameters_to_context)                     \
  X(avcodec, avcodec_receive_frame) X(avcodec, avcodec_receive_packet) X(avcodec, avcodec_send_frame)       \
  X(avcodec, avcodec_send_packet)                                                                           \
  X(avformat, av_find_best_stream) X(avformat, av_find_input_format) X(avformat, av_interleaved_write_frame) \
  X(avformat, av_read_frame) X(avformat, av_seek_frame) X(avformat, av_write_trailer)                       \
  X(avformat, avformat_alloc_context) X(avformat, avformat_alloc_output_context2)                           \
  X(avformat, avformat_close_input) X(avformat, avformat_find_stream_info)                                  \
  X(avformat, avformat_free_context) X(avformat, avformat_new_stream) X(avformat, avformat_open_input)      \
  X(avformat, avformat_write_header) X(avformat, avio_alloc_context) X(avformat, avio_closep)               \
  X(avformat, avio_context_free) X(avformat, avio_open)

struct AvCalls {
#define FEN_AV_CALL_MEMBER(library, name) decltype(&::name) name = nullptr;
  FEN_AV_CALLS(FEN_AV_CALL_MEMBER)
#undef FEN_AV_CALL_MEMBER
};

// Loads the libraries and looks the calls up, once per process. False when a
// library or one of its calls is missing; the first failure is reported on
// standard error, naming the library, and every media open then fails.
bool LoadAvCalls();

// The calls, for code that runs only after LoadAvCalls succeeded (on an open
// media object, or inside an open).
const AvCalls& Av();

}  // namespace plat::media
