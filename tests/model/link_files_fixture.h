// Shared by the tests of the link files: a scratch folder as the current
// folder, the settings the loaders and savers read put back after each
// test, a small native-file writer of the tests' own (so the reader is
// not checked against our own writer), and a walker that splits a native
// file into its sections.
#pragma once

#include <memory>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "command/command.h"
#include "construct/construct.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/ascii_vect.h"
#include "model/info.h"
#include "model/load.h"
#include "model/metadata.h"
#include "model/native_file.h"
#include "model/save.h"
#include "render/render.h"

inline std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline bool file_exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The files of the current folder, sorted.
inline std::vector<std::string> folder_files()
{
    std::vector<std::string> names;
    FILE *p = popen("ls -A", "r");
    char line[512];
    while (p && fgets(line, sizeof line, p)) {
        line[strcspn(line, "\n")] = 0;
        names.push_back(line);
    }
    if (p)
        pclose(p);
    return names;
}

// Big-endian bytes written the way the file format says, independently of
// the program's byte-order routines.
class NativeBytes {
  public:
    NativeBytes &header()
    {
        bytes_ += "Quorvane 1.0  \f\n";
        return *this;
    }
    NativeBytes &tag(const char *t)
    {
        bytes_.append(t, 4);
        return *this;
    }
    NativeBytes &u32(uint32_t v)
    {
        for (int s = 24; s >= 0; s -= 8)
            bytes_ += (char)((v >> s) & 0xff);
        return *this;
    }
    NativeBytes &i32(int32_t v) { return u32((uint32_t)v); }
    NativeBytes &u16(uint16_t v)
    {
        bytes_ += (char)(v >> 8);
        bytes_ += (char)(v & 0xff);
        return *this;
    }
    NativeBytes &byte(int v)
    {
        bytes_ += (char)(uint8_t)v;
        return *this;
    }
    NativeBytes &f32(float v)
    {
        uint32_t bits;
        memcpy(&bits, &v, 4);
        return u32(bits);
    }
    NativeBytes &f64(double v)
    {
        uint64_t bits;
        memcpy(&bits, &v, 8);
        for (int s = 56; s >= 0; s -= 8)
            bytes_ += (char)((bits >> s) & 0xff);
        return *this;
    }
    NativeBytes &raw(const std::string &s)
    {
        bytes_ += s;
        return *this;
    }
    // A tag, the length of the body, the body.
    NativeBytes &section(const char *t, const NativeBytes &body)
    {
        tag(t);
        u32((uint32_t)body.bytes_.size());
        bytes_ += body.bytes_;
        return *this;
    }
    NativeBytes &end()
    {
        bytes_ += "endf\n\n\n\n";
        return *this;
    }
    const std::string &str() const { return bytes_; }

  private:
    std::string bytes_;
};

// One section of a native file as the format frames it.
struct Section {
    std::string tag;
    std::string body;  // the payload after the length (or the single value)
};

inline uint32_t be32_at(const std::string &s, size_t at)
{
    return (uint32_t)(uint8_t)s[at] << 24 | (uint32_t)(uint8_t)s[at + 1] << 16 | (uint32_t)(uint8_t)s[at + 2] << 8 |
           (uint32_t)(uint8_t)s[at + 3];
}

inline float bef32_at(const std::string &s, size_t at)
{
    uint32_t bits = be32_at(s, at);
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

// Splits a native file into sections by the framing rule of tag letters:
// lower-case first letter no payload, upper then lower one 32-bit value,
// two upper-case letters a length and that many bytes.  Stops at "endf".
inline std::vector<Section> split_sections(const std::string &file)
{
    std::vector<Section> out;
    size_t at = 16;
    while (at + 4 <= file.size()) {
        Section s{file.substr(at, 4), ""};
        at += 4;
        if (s.tag == "endf") {
            out.push_back(s);
            break;
        }
        bool u0 = s.tag[0] >= 'A' && s.tag[0] <= 'Z', u1 = s.tag[1] >= 'A' && s.tag[1] <= 'Z';
        if (u0 && !u1) {
            s.body = file.substr(at, 4);
            at += 4;
        } else if (u0) {
            uint32_t n = be32_at(file, at);
            at += 4;
            s.body = file.substr(at, n);
            at += n;
        }
        out.push_back(s);
    }
    return out;
}

inline std::string tags_of(const std::vector<Section> &sections)
{
    std::string t;
    for (const Section &s : sections)
        t += (t.empty() ? "" : " ") + s.tag;
    return t;
}

// A scratch folder as the current folder, the link empty, and the settings
// that loading and saving read and change put back afterwards.
class LinkFilesTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        scratch_ = std::make_unique<ScratchFolder>("link-files");
        root_ = scratch_->path;
        fixture_empty_link();
        saved_ = sv_state();
        saved_mode_ = knot_drawing_mode;
        meta_delete(nullptr);
        tangle_holder_count = 0;
        per_component_radius = 0;
        file_colours_given = 0;
        rational_fraction = {0, 0};
        set_link_name_free();
        replace_string(&last_loaded_file, nullptr);
        replace_string(&last_saved_file, nullptr);
    }
    void TearDown() override
    {
        restore(saved_);
        knot_drawing_mode = saved_mode_;
        per_component_radius = 0;
        tangle_holder_count = 0;
        meta_delete(nullptr);
        save_append_once = 0;
        strcpy(coordinate_format, "%.15g");
        scratch_.reset();
    }

    // Loads the file; what it printed goes to `output`.
    int load(const char *name, int mode = LOAD_REPLACE)
    {
        OutputCapture capture;
        int r = load_knot_file(name, mode);
        output = capture.take();
        return r;
    }
    int load_bytes(const std::string &bytes)
    {
        write_file("t.k", bytes);
        return load("t.k");
    }
    // Runs a command line; what it printed goes to `output`.
    std::string run(const char *line)
    {
        forget_last_complaint();
        output = run_command(line);
        return output;
    }
    std::string output;

  private:
    struct SvState {
        int32_t scmode, ccmode, itw, sformat, verbose, auto_colour, memolast, savlow, savhigh, str_vm, itsave, svdate,
            iteration, savimprove, afflag, afcentre, aftwist;
        double twist, cyl_rad, hincr;
    };
    static SvState sv_state()
    {
        return {sv::scmode,     sv::ccmode,  sv::itw,     sv::sformat, sv::verbose, sv::auto_colour,
                sv::memolast,   sv::savlow,  sv::savhigh, sv::str_vm,  sv::itsave,  sv::svdate,
                sv::iteration,  sv::savimprove, sv::afflag, sv::afcentre, sv::aftwist, sv::twist, sv::cyl_rad,
                sv::hincr};
    }
    static void restore(const SvState &s)
    {
        sv::scmode = s.scmode, sv::ccmode = s.ccmode, sv::itw = s.itw, sv::sformat = s.sformat;
        sv::verbose = s.verbose, sv::auto_colour = s.auto_colour, sv::memolast = s.memolast;
        sv::savlow = s.savlow, sv::savhigh = s.savhigh, sv::str_vm = s.str_vm, sv::itsave = s.itsave;
        sv::svdate = s.svdate, sv::iteration = s.iteration, sv::savimprove = s.savimprove;
        sv::afflag = s.afflag, sv::afcentre = s.afcentre, sv::aftwist = s.aftwist;
        sv::twist = s.twist, sv::cyl_rad = s.cyl_rad, sv::hincr = s.hincr;
    }
    static void set_link_name_free()
    {
        free(link_name);
        link_name = nullptr;
    }
    std::unique_ptr<ScratchFolder> scratch_;
    std::string root_;
    SvState saved_{};
    int saved_mode_ = 1;
};
