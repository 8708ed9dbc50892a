// connect_subsystems fills every slot of the tables through which the lower
// floors call up: a slot left empty would be called as a null pointer.
#include <gtest/gtest.h>

#include <cstring>

#include "command/command.h"
#include "construct/upcalls.h"
#include "edit/upcalls.h"
#include "export/upcalls.h"
#include "extras/upcalls.h"
#include "model/native_file.h"
#include "model/upcalls.h"
#include "panel/text_upcalls.h"
#include "panel/menu_help_upcalls.h"
#include "physics/upcalls.h"
#include "render/upcalls.h"

namespace {

// The tables hold nothing but pointers; the index of every null one.
template <typename Table>
std::vector<size_t> empty_slots(const Table &table)
{
    static_assert(sizeof(Table) % sizeof(void *) == 0, "a table of pointers only");
    std::vector<size_t> empty;
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&table);
    for (size_t i = 0; i < sizeof(Table) / sizeof(void *); ++i) {
        void *slot;
        std::memcpy(&slot, bytes + i * sizeof(void *), sizeof slot);
        if (!slot)
            empty.push_back(i);
    }
    return empty;
}

TEST(ConnectSubsystems, FillsEverySlotOfEveryTable)
{
    connect_subsystems();
    EXPECT_TRUE(empty_slots(model_upcalls).empty()) << "model_upcalls slot " << empty_slots(model_upcalls)[0];
    EXPECT_TRUE(empty_slots(physics_upcalls).empty()) << "physics_upcalls slot " << empty_slots(physics_upcalls)[0];
    EXPECT_TRUE(empty_slots(edit_upcalls).empty());
    EXPECT_TRUE(empty_slots(construct_upcalls).empty()) << "construct_upcalls slot " << empty_slots(construct_upcalls)[0];
    EXPECT_TRUE(empty_slots(render_upcalls).empty()) << "render_upcalls slot " << empty_slots(render_upcalls)[0];
    EXPECT_TRUE(empty_slots(export_upcalls).empty());
    EXPECT_TRUE(empty_slots(menu_help_upcalls).empty())
        << "menu_help_upcalls slot " << empty_slots(menu_help_upcalls)[0];
    EXPECT_TRUE(empty_slots(extras_upcalls).empty());
    EXPECT_TRUE(empty_slots(txt_upcalls).empty());
    EXPECT_TRUE(empty_slots(message_window).empty());
    EXPECT_TRUE(empty_slots(gui_clock).empty());
    EXPECT_TRUE(empty_slots(value_sources).empty());
    EXPECT_NE(line_executor, nullptr);
}

// Every known tag of the native file has a reader once the owners of the
// other subsystems' sections have set theirs.
TEST(ConnectSubsystems, GivesEveryKnownSectionAReader)
{
    connect_subsystems();
    for (const SectionReader &s : section_readers)
        EXPECT_NE(s.read, nullptr) << s.tag;
}

} // namespace
