// Video capture: the `video` command records the view window into an AVI
// file.  The front end keeps the settings, the compression methods and the
// timing; the encoder is ffmpeg, started with an argument vector and fed
// raw RGB frames of the view window (bottom row first, as GL reads them)
// through a pipe:
//
//   none  raw BGR          msvc  Microsoft Video 1 (frames padded to
//   divx  MPEG-4 (DIVX)          multiples of 4 pixels)
//
// ffmpeg writes into the new file beside the name that OutputFile made, so
// nothing is in place until the encoder finished well; a soundtrack set at
// open is muxed as 16-bit PCM.  Stills of `video file` are decoded and
// scaled to the frame size by a second ffmpeg.  At close the encoder's
// progress file gives the frames it took.  When ffmpeg is missing, refuses
// or dies, the capture ends with a complaint and the partial file is
// removed.
#include "extras/extras.h"

#include <GL/freeglut.h>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/clocks.h"
#include "common/common.h"
#include "common/output_files.h"
#include "common/process.h"
#include "common/switches.h"
#include "extras/upcalls.h"
#include "model/files.h"

extern char **environ;

uint8_t video_capturing = 0;

struct VideoSettings {
    double quality = 79;
    double fps = 10;
    double speedup = 1;
    int capture_mode = 1;
    std::string output_file;
    std::string soundtrack;
};
static VideoSettings video_settings;

struct VideoCodec {
    std::string short_name, long_name;
};
// The compression methods in the order of addition; the current one.
static std::vector<VideoCodec> video_codecs;
static size_t video_codec_current = 0;
static bool video_codec_announce = false;

// The capture under way.
struct VideoCapture {
    double start_time = 0;
    int frame_period_ms = 100;
    int capture_interval_ms = 100;
    int last_grab_ms = 0;
    int width = 0, height = 0;
    pid_t encoder = -1;
    int pipe_fd = -1;
    bool failed = false;
    int frames_sent = 0;
    std::unique_ptr<OutputFile> file;
    std::string progress_path;
    std::vector<unsigned char> frame;
};
static VideoCapture video_capture;

constexpr int VIDEO_REPEAT_LIMIT = 1008;

// ---------------------------------------------------------------------------
// The encoder's progress report
// ---------------------------------------------------------------------------

int ffmpeg_progress_frames(const char *text, size_t length)
{
    // Lines "key=value"; the last "frame=" line holds the count.
    int frames = -1;
    size_t k = 0;
    while (k < length) {
        size_t end = k;
        while (end < length && text[end] != '\n')
            ++end;
        const char key[] = "frame=";
        const size_t key_length = sizeof key - 1;
        if (end - k > key_length && memcmp(text + k, key, key_length) == 0) {
            long long v = 0;
            size_t d = k + key_length;
            bool digits = false;
            while (d < end && text[d] == ' ')
                ++d;
            while (d < end && text[d] >= '0' && text[d] <= '9' && v < 1000000000LL) {
                v = v * 10 + (text[d] - '0');
                digits = true;
                ++d;
            }
            if (digits && (d == end || text[d] == '\r') && v < 1000000000LL)
                frames = static_cast<int>(v);
        }
        k = end + 1;
    }
    return frames;
}

static int read_progress_frames(const std::string &path)
{
    FILE *in = fopen(path.c_str(), "rb");
    if (!in)
        return -1;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0 && text.size() < (1u << 24))
        text.append(buffer, n);
    fclose(in);
    return ffmpeg_progress_frames(text.data(), text.size());
}

// ---------------------------------------------------------------------------
// Starting programs and writing to them
// ---------------------------------------------------------------------------

// Starts the program with the arguments; its standard input is in_fd and its
// standard output out_fd (-1: the program's own).  The process id, or -1
// after a complaint.
static pid_t start_program(const std::vector<std::string> &argv, int in_fd, int out_fd)
{
    if (argv.empty() || outside_programs_refused())
        return -1;
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
    if (out_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    process_starting(argv[0].c_str());
    fflush(nullptr);
    pid_t pid = -1;
    const int e = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (e != 0) {
        complain_s("!can't start the video encoder `%s'", argv[0].c_str());
        return -1;
    }
    return pid;
}

static int wait_status(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes all bytes to the pipe; false when its reader is gone.  SIGPIPE is
// held back meanwhile, and one it raised is taken, so a dead encoder ends
// the capture and not the program.
static bool write_pipe(int fd, const unsigned char *data, size_t size)
{
    sigset_t pipe_set, old;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_set, &old);
    bool ok = true;
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    if (!ok && !was_pending) {
        const timespec none = {0, 0};
        sigtimedwait(&pipe_set, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

// ---------------------------------------------------------------------------
// The back end
// ---------------------------------------------------------------------------

// The encoder's arguments for the codec's short name (the frames come
// bottom row first: turned over); false for a method this back end has no
// encoder for.
static bool encoder_arguments(const std::string &codec, int quality100, std::vector<std::string> &a)
{
    // MPEG-4's quantiser scale runs from 1 (best) to 31; ffmpeg's Microsoft
    // Video 1 encoder has no quality setting.
    const std::string q = std::to_string(1 + round_to_int(30.0 * (10000 - quality100) / 10000.0));
    if (codec == "none")
        a.insert(a.end(), {"-vf", "vflip", "-c:v", "rawvideo", "-pix_fmt", "bgr24"});
    else if (codec == "msvc")
        a.insert(a.end(), {"-vf", "vflip,pad=ceil(iw/4)*4:ceil(ih/4)*4", "-c:v", "msvideo1"});
    else if (codec == "divx")
        a.insert(a.end(), {"-vf", "vflip", "-c:v", "mpeg4", "-vtag", "DIVX", "-q:v", q});
    else
        return false;
    return true;
}

static bool QV_video_open(const char *file, int frame_period_ms, int width, int height, const std::string &codec,
                          int quality100)
{
    VideoCapture &c = video_capture;
    if (outside_programs_refused())
        return false;
    std::vector<std::string> a = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo",
                                  "-pixel_format", "rgb24", "-video_size",
                                  std::to_string(width) + "x" + std::to_string(height), "-framerate",
                                  "1000/" + std::to_string(frame_period_ms), "-i", "pipe:0"};
    if (!video_settings.soundtrack.empty())
        a.insert(a.end(), {"-i", "file:" + video_settings.soundtrack});
    a.insert(a.end(), {"-map", "0:v"});
    if (!video_settings.soundtrack.empty())
        a.insert(a.end(), {"-map", "1:a", "-c:a", "pcm_s16le"});
    if (!encoder_arguments(codec, quality100, a)) {
        complain_s("!compression method `%s' is not available", codec.c_str());
        return false;
    }
    c.file = std::make_unique<OutputFile>();
    if (!open_output_searched(file, "wb", *c.file)) {
        c.file.reset();
        return false;
    }
    if (c.file->in_place || c.file->temp_path.empty()) {
        complain_s("!`%s' is not a regular file, not written", file);
        output_abandon(*c.file);
        c.file.reset();
        return false;
    }
    char progress[TEMP_NAME_SIZE];
    make_temp_file_name(progress);
    c.progress_path = progress;
    a.insert(a.end(), {"-progress", "file:" + c.progress_path, "-nostats", "-f", "avi", "file:" + c.file->temp_path});
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        complain("!can't make a pipe for the video encoder");
        output_abandon(*c.file);
        c.file.reset();
        return false;
    }
    c.encoder = start_program(a, fds[0], -1);
    close(fds[0]);
    if (c.encoder < 0) {
        close(fds[1]);
        output_abandon(*c.file);
        c.file.reset();
        return false;
    }
    c.pipe_fd = fds[1];
    c.width = width;
    c.height = height;
    c.failed = false;
    c.frames_sent = 0;
    c.frame.assign(static_cast<size_t>(width) * height * 3, 0);
    return true;
}

static void send_frame(const unsigned char *pixels)
{
    VideoCapture &c = video_capture;
    if (c.failed)
        return;
    if (!write_pipe(c.pipe_fd, pixels, c.frame.size())) {
        c.failed = true;
        complain("!the video encoder stopped taking frames");
        return;
    }
    ++c.frames_sent;
}

// True while `video grab' draws the view before it reads it.
static bool drawing_for_grab = false;

// One frame of the view window as it was last shown.  A double-buffered
// window is read from its back buffer, which the swap leaves holding the
// shown picture (Mesa's software renderers return black for the front).
static void QV_video_grabframe()
{
    VideoCapture &c = video_capture;
    if (c.failed || !graphics_enabled)
        return;
    GLboolean double_buffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &double_buffered);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadBuffer(double_buffered ? GL_BACK : GL_FRONT);
    glReadPixels(0, 0, c.width, c.height, GL_RGB, GL_UNSIGNED_BYTE, c.frame.data());
    send_frame(c.frame.data());
}

// A still image decoded and scaled to the frame size, count times.
static void QV_video_grabframe(const char *image, int count)
{
    VideoCapture &c = video_capture;
    if (c.failed || outside_programs_refused())
        return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        complain("!can't make a pipe for the image decoder");
        return;
    }
    const std::string scale = "scale=" + std::to_string(c.width) + ":" + std::to_string(c.height) + ",vflip";
    const std::vector<std::string> a = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-i",
                                        std::string("file:") + image, "-frames:v", "1", "-vf", scale, "-f",
                                        "rawvideo", "-pix_fmt", "rgb24", "pipe:1"};
    const pid_t pid = start_program(a, -1, fds[1]);
    close(fds[1]);
    std::vector<unsigned char> still(c.frame.size());
    size_t got = 0;
    if (pid >= 0) {
        unsigned char rest[4096];
        for (;;) {
            const ssize_t n = got < still.size() ? read(fds[0], still.data() + got, still.size() - got)
                                                 : read(fds[0], rest, sizeof rest);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            if (got < still.size())
                got += static_cast<size_t>(n);
            else
                got = still.size() + 1;  // more than one frame: not a still
        }
    }
    close(fds[0]);
    if (pid < 0)
        return;
    const int status = wait_status(pid);
    if (status != 0 || got != still.size()) {
        complain_s("!can't decode the image `%s'", image);
        return;
    }
    for (int k = 0; k < count && !c.failed; ++k)
        send_frame(still.data());
}

// Whether the AVI file is whole: its RIFF chunks (one, and more past 1 GiB)
// follow one another to exactly its end.  ffmpeg reports a trailer it
// could not write (a full disk) and may still end with status 0.
static bool avi_file_whole(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    struct stat st;
    bool ok = fstat(fileno(f), &st) == 0 && st.st_size >= 12;
    const long long size = ok ? static_cast<long long>(st.st_size) : 0;
    long long at = 0;
    while (ok && at < size) {
        unsigned char h[8];
        if (fseeko(f, static_cast<off_t>(at), SEEK_SET) != 0 || fread(h, 1, sizeof h, f) != sizeof h ||
            memcmp(h, "RIFF", 4) != 0) {
            ok = false;
            break;
        }
        const uint32_t n = h[4] | h[5] << 8 | h[6] << 16 | static_cast<uint32_t>(h[7]) << 24;
        at += 8 + static_cast<long long>(n) + (n & 1);
    }
    fclose(f);
    return ok && at == size;
}

// Finishes the file; false when the encoder failed (the file is removed).
static bool QV_video_close(int *frames)
{
    VideoCapture &c = video_capture;
    if (c.pipe_fd >= 0)
        close(c.pipe_fd);
    c.pipe_fd = -1;
    const int status = c.encoder >= 0 ? wait_status(c.encoder) : -1;
    c.encoder = -1;
    *frames = read_progress_frames(c.progress_path);
    unlink(c.progress_path.c_str());
    bool ok = !c.failed && status == 0 && *frames >= 0;
    const bool whole = ok && avi_file_whole(c.file->temp_path);
    ok = whole && output_commit(*c.file);
    if (!ok)
        output_abandon(*c.file);
    c.file.reset();
    c.frame.clear();
    if (!ok) {
        if (status != 0)
            complain_d("!the video encoder failed (status %d), no video written", status);
        else if (!c.failed && *frames >= 0 && !whole)
            complain("!the video encoder did not write the whole file, no video written");
        else
            complain("!the video encoder failed, no video written");
    }
    return ok;
}

// ---------------------------------------------------------------------------
// Codecs
// ---------------------------------------------------------------------------

static void video_build_codecs()
{
    if (!video_codecs.empty())
        return;
    video_codecs = {{"none", "Uncompressed"}, {"msvc", "Microsoft Video 1"}, {"divx", "DivX"}};
    // msvc is chosen without a message; every later choice is reported.
    video_codec_current = 1;
    video_codec_announce = true;
}

static void report_codec()
{
    const VideoCodec &k = video_codecs[video_codec_current];
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "video compression set to %s (%s)\n", k.long_name.c_str(),
             k.short_name.c_str());
    print_message(format_buffer);
}

void video_add_codec(const char *long_name, const char *short_name, int nargs)
{
    if (nargs != 2 || strlen(short_name) != 4) {
        complain("!invalid arguments, usage: `video addcomp LONGNAME SHORTNAME', where SHORTNAME is four "
                 "characters");
        return;
    }
    video_codecs.push_back({short_name, long_name});
}

void video_select_codec(const char *name, bool has_name)
{
    if (!has_name) {
        print_message("Known compression methods:\n");
        for (size_t k = 0; k < video_codecs.size(); ++k) {
            snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "%s (%s)%s\n", video_codecs[k].long_name.c_str(),
                     video_codecs[k].short_name.c_str(), k == video_codec_current ? " <---" : "");
            print_message(format_buffer);
        }
        print_message("Note: not all the above may be available on your system\n");
        return;
    }
    size_t found = video_codecs.size();
    for (size_t k = 0; k < video_codecs.size() && found == video_codecs.size(); ++k) {
        if (strlen(name) == 4 ? video_codecs[k].short_name == name
                              : match_prefix_ci(name, video_codecs[k].long_name.c_str()) != 0)
            found = k;
    }
    if (found < video_codecs.size()) {
        video_codec_current = found;
        if (video_codec_announce)
            report_codec();
    } else {
        complain("!compression method not found");
        if (video_codec_announce)
            report_codec();
    }
    video_codec_announce = true;
}

// ---------------------------------------------------------------------------
// The front end
// ---------------------------------------------------------------------------

static int quality100() { return round_to_int(video_settings.quality * 100); }

void video_open(const char *name, bool has_name)
{
    if (video_capturing) {
        complain("!currently capturing video, do a `video close' first");
        return;
    }
    std::string file = has_name ? name : "QVvideo";
    if (file.size() < 4 || strcasecmp(file.c_str() + file.size() - 4, ".avi") != 0)
        file += ".avi";
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "opening %s\t\n", file.c_str());
    print_message(format_buffer);
    if (extras_upcalls.view_window_make_current)
        extras_upcalls.view_window_make_current();
    VideoCapture &c = video_capture;
    c.frame_period_ms = round_to_int(1000 / video_settings.fps);
    c.capture_interval_ms = round_to_int(1000 * video_settings.speedup / video_settings.fps);
    const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    if (!QV_video_open(file.c_str(), c.frame_period_ms, w, h, video_codecs[video_codec_current].short_name,
                       quality100()))
        return;
    video_settings.output_file = file;
    video_capturing = 1;
    if (video_settings.capture_mode & 1) {
        snprintf(format_buffer, MESSAGE_BUFFER_SIZE,
                 "Using auto-capture mode at %.1ffps (%dms frame period, %dms capture interval)\n",
                 video_settings.fps, c.frame_period_ms, c.capture_interval_ms);
        print_message(format_buffer);
    }
    c.start_time = elapsed_seconds();
    c.last_grab_ms = elapsed_milliseconds();
}

void video_close()
{
    if (!video_capturing) {
        complain("!not capturing video");
        return;
    }
    int frames = 0;
    const bool ok = QV_video_close(&frames);
    video_capturing = 0;
    const double elapsed = elapsed_seconds() - video_capture.start_time;
    if (ok) {
        const double fps = video_settings.fps;
        const double expected = fps * elapsed;
        snprintf(format_buffer, MESSAGE_BUFFER_SIZE,
                 "%.1fs video written to file `%s', capture time %.1fs, %d frames of %d expected (%.0f%%)\t\n",
                 frames / fps, video_settings.output_file.c_str(), elapsed, frames, round_to_int(expected),
                 expected > 0 ? frames * 100 / expected : 100.0);
        print_message(format_buffer);
    }
    video_settings.soundtrack.clear();
}

void video_set_soundtrack(const char *file, bool has_file)
{
    if (has_file) {
        FILE *in = nullptr;
        report_found_path = 1;
        if (open_file_searched(file, "r", &in)) {
            fclose(in);
            video_settings.soundtrack = message_buffer;
        }
        report_found_path = 0;
    }
    if (video_settings.soundtrack.empty())
        print_message("soundtrack is not set\n");
    else
        print_message_s("soundtrack is `%s'\n", video_settings.soundtrack.c_str());
}

void video_autograb()
{
    if (!video_capturing || !(video_settings.capture_mode & 1) || drawing_for_grab)
        return;
    const int t = elapsed_milliseconds();
    if ((video_settings.capture_mode & 2) || t >= video_capture.last_grab_ms + video_capture.capture_interval_ms) {
        video_capture.last_grab_ms = t;
        QV_video_grabframe();
    }
}

void video_reset() { video_settings = VideoSettings(); }

// The repeat count of grab and file from argument k (1 the subcommand):
// 1 without it, N, or the seconds before an "s" times the rate; 0 when
// refused.
static int video_repeat_count(const CommandArgs &a, int k)
{
    int count = 1;
    if (a.nargs >= k) {
        const char *w = a.words[k];
        const size_t n = strlen(w);
        if (n > 0 && w[n - 1] == 's')
            count = round_to_int(atof(w) * video_settings.fps);
        else
            count = a.ints[k - 1];
    }
    if (count < 1 || count > VIDEO_REPEAT_LIMIT) {
        complain_d("!value of %d for repeat count is outside acceptable limits", count);
        return 0;
    }
    return count;
}

int video_command(CommandArgs &args)
{
    const CommandArgs &a = args;
    video_build_codecs();
    if (!graphics_enabled)
        return 1;
    const char *w = a.nargs >= 1 ? a.words[1] : "";
    const bool has2 = a.nargs >= 2;
    if (match_prefix(w, "open")) {
        video_open(a.words[2], has2);
    } else if (match_prefix(w, "grab")) {
        if (!video_capturing) {
            complain("!not capturing video");
            return 1;
        }
        const int count = video_repeat_count(a, 2);
        if (extras_upcalls.view_window_make_current)
            extras_upcalls.view_window_make_current();
        // The view is drawn anew first: a script's earlier commands (a turn,
        // a load) only asked for a redraw, which runs when the script is
        // done.  That drawing grabs no frame of its own.
        if (count > 0 && extras_upcalls.draw_view_frame) {
            drawing_for_grab = true;
            extras_upcalls.draw_view_frame();
            drawing_for_grab = false;
            if (extras_upcalls.view_window_make_current)
                extras_upcalls.view_window_make_current();
        }
        for (int k = 0; k < count; ++k)
            QV_video_grabframe();
    } else if (match_prefix(w, "file")) {
        if (!video_capturing) {
            complain("!not capturing video");
            return 1;
        }
        if (!has2) {
            complain("!needs more arguments");
            return 1;
        }
        const int count = video_repeat_count(a, 3);
        if (count == 0)
            return 1;
        std::string name = a.words[2];
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".bmp") != 0)
            name += ".bmp";
        if (!path_opens_for_reading(name.c_str())) {
            complain_s("!Can't open file `%s'", name.c_str());
            return 1;
        }
        QV_video_grabframe(name.c_str(), count);
    } else if (match_prefix(w, "quality")) {
        if (has2) {
            const double q = a.reals[1];
            if (q >= 0 && q <= 100)
                video_settings.quality = q;
            else
                complain_f("!absurd value of %.1f for quality, ignoring...", q);
        }
        snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "video quality set to %.1f (%d)\n", video_settings.quality,
                 quality100());
        print_message(format_buffer);
    } else if (match_prefix(w, "capture")) {
        if (has2)
            video_settings.capture_mode = a.ints[1];
        print_message_d("capture mode set to %d\n", video_settings.capture_mode);
    } else if (match_prefix(w, "soundtrack")) {
        video_set_soundtrack(a.words[2], has2);
    } else if (match_prefix(w, "fps")) {
        if (has2) {
            const double f = a.reals[1];
            if (f >= 0.1 && f <= 102.2)
                video_settings.fps = f;
            else
                complain_f("!ridiculous value of %.1f for frames per second, ignoring...", f);
        }
        snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "video frames per second set to %.1f (%dms frame period)\n",
                 video_settings.fps, round_to_int(1000 / video_settings.fps));
        print_message(format_buffer);
    } else if (match_prefix(w, "addcomp")) {
        video_add_codec(a.words[2], a.words[3], a.nargs - 1);
    } else if (match_prefix(w, "comp")) {
        video_select_codec(a.words[2], has2);
    } else if (match_prefix(w, "close")) {
        video_close();
    } else if (match_prefix(w, "speedup")) {
        if (has2)
            video_settings.speedup = a.reals[1];
        snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "speedup factor set to %.1f\n", video_settings.speedup);
        print_message(format_buffer);
    } else if (match_prefix(w, "autoclose")) {
    } else {
        complain_s("!Unknown option `%s'!!!", w);
    }
    return 1;
}

int movie_command(CommandArgs &) { return 1; }
