// Shared by the export tests: a scratch folder as the current folder and
// the only folder of the search lists, the resource folder of the source
// tree, the drawing settings as at start-up without graphics, a fixed date
// in the files' date fields, and small file readers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command/command.h"
#include "command/resources.h"
#include "export/drawing_emitters.h"
#include "export/export.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "fixtures/search_lists.h"
#include "render/draw_links.h"
#include "render/drawing_functions.h"
#include "render/materials.h"

inline const char FIXED_DATE[] = "Thu Jan 01 00:00:00 2026 UTC";

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_graphics = graphics_enabled;
        graphics_enabled = 0;
        clear_search_lists();
        add_search_folders(".", 'w');
        add_search_folders(".", 'r');
        saved_resources = resource_subdir ? resource_subdir : "";
        replace_string(&resource_subdir, QV_FUZZ_HOME "/resource");
        reset_drawing_state();
        sv::smart = 1;
        sv::Drawing = 1;
        stl_reset();
        export_fixed_date = FIXED_DATE;
        memcpy(saved_materials, materials, sizeof materials);
        set_drawing_function("normal");
    }
    void TearDown() override
    {
        export_fixed_date = nullptr;
        replace_string(&resource_subdir, saved_resources.empty() ? nullptr : saved_resources.c_str());
        clear_search_lists();
        graphics_enabled = saved_graphics;
        set_drawing_function("nothing");
        // The colouring modes set the materials as they draw.
        memcpy(materials, saved_materials, sizeof materials);
        fixture_empty_link();
        reset_parameters();
    }

    ScratchFolder folder{"export"};
    int saved_graphics = 1;
    std::string saved_resources;
    Material saved_materials[MATERIAL_COUNT];
};

inline std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool file_exists(const std::string &path)
{
    std::ifstream in(path);
    return in.good();
}

inline std::vector<std::string> file_lines(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

inline double near_distance(const Vector &a, const Vector &b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
