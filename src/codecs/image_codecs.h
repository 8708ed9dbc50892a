// The image codecs' plug-in: the writers that need the image libraries
// (libpng, libtiff, libjpeg, giflib, libopenjp2) live in a small shared
// library of our own, libquorvane_image_codecs.so, linked to those
// libraries and loaded by the encoder (export/image_encoder.cpp) when the
// first such image is written.  So a run that writes no image never maps
// the libraries, and a machine without them still runs everything else.
//
// The library has one entry, IMAGE_CODECS_ENTRY, which hands over the table
// below for the version it was asked for, or null.  Every writer takes one
// RGB picture (three bytes a pixel, no alpha, top row first, rows packed)
// and writes the file at path; false when it failed (the file it started
// may be left; the encoder removes it).
#pragma once

// The table's layout; the entry refuses any other.
constexpr int IMAGE_CODECS_VERSION = 1;

struct ImageCodecs {
    int version;
    bool (*write_png)(const char *path, const unsigned char *rgb, int width, int height);
    // LZW compression.
    bool (*write_tiff)(const char *path, const unsigned char *rgb, int width, int height);
    // quality 0 .. 100.
    bool (*write_jpeg)(const char *path, const unsigned char *rgb, int width, int height, int quality);
    // At most 256 colours, by the library's median-cut quantiser.
    bool (*write_gif)(const char *path, const unsigned char *rgb, int width, int height);
    // Lossless JPEG 2000 in the JP2 container.
    bool (*write_jp2)(const char *path, const unsigned char *rgb, int width, int height);
};

// The library's file name and its entry's name.
#define IMAGE_CODECS_LIBRARY "libquorvane_image_codecs.so"
#define IMAGE_CODECS_ENTRY "quorvane_image_codecs"
extern "C" {
typedef const ImageCodecs *(*ImageCodecsEntry)(int version);
}
