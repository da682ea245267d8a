// SPDX-License-Identifier: MIT
// The Ogg Vorbis decoder the engine uses, stb_vorbis from the system's stb headers, under names
// of our own: a program may link another copy (SDL_mixer's built-in decoder, where it is built
// from source) whose functions have the same names. StbVorbis.cpp compiles the decoder once;
// VorbisStream.cpp is its one user. Only the pulled-from-a-file, float-output half is built.
#pragma once

#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION

#define stb_vorbis_close plovarn_vorbis_close
#define stb_vorbis_get_comment plovarn_vorbis_get_comment
#define stb_vorbis_get_error plovarn_vorbis_get_error
#define stb_vorbis_get_file_offset plovarn_vorbis_get_file_offset
#define stb_vorbis_get_frame_float plovarn_vorbis_get_frame_float
#define stb_vorbis_get_info plovarn_vorbis_get_info
#define stb_vorbis_get_sample_offset plovarn_vorbis_get_sample_offset
#define stb_vorbis_get_samples_float plovarn_vorbis_get_samples_float
#define stb_vorbis_get_samples_float_interleaved plovarn_vorbis_get_samples_float_interleaved
#define stb_vorbis_open_file plovarn_vorbis_open_file
#define stb_vorbis_open_file_section plovarn_vorbis_open_file_section
#define stb_vorbis_open_filename plovarn_vorbis_open_filename
#define stb_vorbis_open_memory plovarn_vorbis_open_memory
#define stb_vorbis_seek plovarn_vorbis_seek
#define stb_vorbis_seek_frame plovarn_vorbis_seek_frame
#define stb_vorbis_seek_start plovarn_vorbis_seek_start
#define stb_vorbis_stream_length_in_samples plovarn_vorbis_stream_length_in_samples
#define stb_vorbis_stream_length_in_seconds plovarn_vorbis_stream_length_in_seconds

#ifndef PLOVARN_STB_VORBIS_IMPLEMENTATION
#define STB_VORBIS_HEADER_ONLY
#endif
#include <stb/stb_vorbis.h>
