// Metadata entries, their META sections, the shortcuts that read the
// machine, `age`, and aliases removed by reset.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command/command.h"
#include "command/aliases.h"
#include "model/metadata.h"
#include "command/startup.h"
#include "command/text_checks.h"

namespace {

// Puts the most significant byte first, the order META lengths have in the file. The size 18, for
// example, becomes 0, 0, 0, 18, since each cast keeps just the low eight bits of its shifted
// value.
std::vector<uint8_t> be32(uint32_t v)
{
    return {(uint8_t)(v >> 24), (uint8_t)(v >> 16), (uint8_t)(v >> 8), (uint8_t)v};
}

// A META section as the file layout draws it, built byte by byte here.
std::vector<uint8_t> section(int32_t size, int32_t name_length, const std::string &name, const std::string &value,
                             bool with_tag)
{
    std::vector<uint8_t> out;
    // The tag is optional because the readers start after it: the stream test consumes the four
    // tag bytes itself, and the byte reader is handed sections that have none.
    if (with_tag)
        out = {'M', 'E', 'T', 'A'};
    // Both lengths come from the caller and are not measured from the strings, so a test can
    // declare lengths that disagree with the bytes that follow. In a well-formed section the size
    // is the name length plus the value length plus 4, the 4 being the name-length field itself.
    for (auto v : {be32((uint32_t)size), be32((uint32_t)name_length)})
        out.insert(out.end(), v.begin(), v.end());
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), value.begin(), value.end());
    return out;
}

// Walks the global list from its head, so the result also shows the order of the entries. The text
// is copied into strings and stays valid after the list is emptied.
std::vector<std::pair<std::string, std::string>> entries()
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const NameValueEntry *e = metadata_list.head; e; e = e->next)
        out.emplace_back(e->name, e->value);
    return out;
}

// What the routine prints.
std::string output_of(void (*routine)())
{
    // gtest allows one stdout capture at a time, so the routine passed in must not start a capture
    // of its own.
    testing::internal::CaptureStdout();
    routine();
    return testing::internal::GetCapturedStdout();
}

class MetadataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphics_enabled = 0;
        // The list is global to the process. Entries left by an earlier test would show up in
        // entries() and in written sections, so it is emptied before and after each test of this
        // fixture.
        meta_delete(nullptr);
    }
    void TearDown() override { meta_delete(nullptr); }
};

TEST_F(MetadataTest, SectionsAreWrittenInTheFileLayout)
{
    meta_set("title", "Two words");
    // An empty value still gets a section of its own, whose size is 5 + 0 + 4 = 9.
    meta_set("empty", "");
    FILE *f = tmpfile();
    ASSERT_TRUE(f);
    EXPECT_EQ(write_meta_sections(f), 1);
    // The position after the last write is the number of bytes written, so it has to be read
    // before the rewind.
    std::vector<uint8_t> written((size_t)ftell(f));
    rewind(f);
    ASSERT_EQ(fread(written.data(), 1, written.size(), f), written.size());
    fclose(f);
    // The size is 5 for the name, 9 for the value and 4 for the name-length field, 18 in all; the
    // tag and the size field are not counted.
    std::vector<uint8_t> expected = section(5 + 9 + 4, 5, "title", "Two words", true);
    std::vector<uint8_t> second = section(5 + 0 + 4, 5, "empty", "", true);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(written, expected);
}

TEST_F(MetadataTest, SectionsRoundTripThroughAStream)
{
    meta_set("Creator", "someone");
    // The real is stored as text with six decimals, which is why 0.25 is expected back as
    // "0.250000".
    meta_set_real("radius", 0.25);
    FILE *f = tmpfile();
    write_meta_sections(f);
    // With the list emptied here, whatever entries() returns below can only have come from the
    // stream.
    meta_delete(nullptr);
    rewind(f);
    char tag[4];
    for (int i = 0; i < 2; ++i) {
        // read_meta_section expects the stream just past the tag. If these four bytes were left in
        // place, the letters would be taken for the section's size.
        ASSERT_EQ(fread(tag, 1, 4, f), 4u);
        ASSERT_EQ(read_meta_section(f), 1);
    }
    fclose(f);
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(entries(), (std::vector<P>{{"Creator", "someone"}, {"radius", "0.250000"}}));
}

TEST_F(MetadataTest, SectionsAreReadFromBytesAtTheirLimits)
{
    // Both strings have exactly the greatest length allowed, so this is the accepted side of the
    // limits.
    std::string name(META_NAME_MAX, 'n'), value(META_VALUE_MAX, 'v');
    std::vector<uint8_t> bytes = section(META_NAME_MAX + META_VALUE_MAX + 4, META_NAME_MAX, name, value, false);
    bytes.push_back('X');   // the next section's first byte is not taken
    size_t used = 0;
    ASSERT_EQ(read_meta_section_bytes(bytes.data(), bytes.size(), &used), 1);
    // The count handed back covers the section alone, which lets a caller step to whatever
    // follows; the extra X stays outside it.
    EXPECT_EQ(used, bytes.size() - 1);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0], std::make_pair(name, value));
    // Read entries are appended, without removing an entry of the same name.
    ASSERT_EQ(read_meta_section_bytes(bytes.data(), bytes.size(), &used), 1);
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(MetadataTest, MalformedSectionsAreRefused)
{
    // The value length in a complaint is derived as size minus name length minus 4. A size of 2
    // with a name length of 1 gives 2 - 1 - 4 = -3. Input too short to hold the lengths is
    // reported as if both were zero, hence 0 and -4. Sections with plausible lengths but too few
    // bytes get the "Only read" complaints instead.
    struct Case {
        std::vector<uint8_t> bytes;
        const char *complaint;
    } cases[] = {
        {section(0 + 3 + 4, 0, "", "abc", false), " *** META section: hideous values for sizeName (0) or sizeValue (3)\n"},
        {section(103 + 4, 103, std::string(103, 'n'), "", false),
         " *** META section: hideous values for sizeName (103) or sizeValue (0)\n"},
        {section(1 + 205 + 4, 1, "n", std::string(205, 'v'), false),
         " *** META section: hideous values for sizeName (1) or sizeValue (205)\n"},
        {section(2, 1, "n", "", false), " *** META section: hideous values for sizeName (1) or sizeValue (-3)\n"},
        {section(4 + 2 + 4, 4, "na", "", false), " *** Only read 2 characters for META name, expecting 4\n"},
        {section(4 + 6 + 4, 4, "name", "val", false), " *** Only read 3 characters for META value, expecting 6\n"},
        {{0, 0, 0}, " *** META section: hideous values for sizeName (0) or sizeValue (-4)\n"},
        {{}, " *** META section: hideous values for sizeName (0) or sizeValue (-4)\n"},
    };
    for (const Case &c : cases) {
        // 99 is a marker: a refused section must leave the caller's count untouched, so the marker
        // has to survive the call.
        size_t used = 99;
        testing::internal::CaptureStdout();
        EXPECT_EQ(read_meta_section_bytes(c.bytes.data(), c.bytes.size(), &used), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.complaint);
        EXPECT_EQ(used, 99u);

        // The same bytes go through the stream reader, which must refuse them with the same words
        // as the reader for bytes in memory.
        FILE *f = tmpfile();
        ASSERT_NE(f, nullptr);
        // An empty case has no bytes to write (and no buffer to write from).
        if (!c.bytes.empty())
            fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        rewind(f);
        testing::internal::CaptureStdout();
        EXPECT_EQ(read_meta_section(f), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.complaint);
        fclose(f);
    }
    // Checked after all the cases, so a section that failed halfway, such as one with a good name
    // and a short value, must not have left an entry either.
    EXPECT_TRUE(entries().empty());
}

TEST_F(MetadataTest, ShortcutsRecordTheDateUserAndHost)
{
    // User and host are process-wide, so the test keeps the old values and puts them back at the
    // end. The user is a pointer and the pointer is saved; the host is an array, so its text is
    // copied.
    char *saved_user = user_name;
    std::string saved_host = host_name;
    // A null user and an empty host name are the two ways of being unknown, and each shortcut then
    // prints its complaint.
    user_name = nullptr;
    host_name[0] = 0;
    EXPECT_EQ(output_of(meta_set_creator), " *** user is unknown\n");
    EXPECT_EQ(output_of(meta_set_hostname), " *** hostname is unknown\n");
    char user[] = "ada";
    user_name = user;
    snprintf(host_name, sizeof host_name, "%s", "engine");
    // A Creator is already present, and the output must still show ada, so the shortcut's value
    // has to win over the older entry.
    meta_set("Creator", "someone else");
    std::string out = output_of(meta_set_info);
    // The date reads like "Sun Dec 21 11:25:00 2026 UTC".
    std::string start = "Name: Creator  Value: ada\nName: CreationDate  Value: ";
    std::string end = " UTC\nName: Hostname  Value: engine\n";
    // The date part is 24 characters long: weekday, month, day, time and year with the blanks
    // between them. The length is asserted first because the substrings and fixed positions below
    // rely on it.
    ASSERT_EQ(out.size(), start.size() + 24 + end.size()) << out;
    EXPECT_EQ(out.substr(0, start.size()), start);
    EXPECT_EQ(out.substr(start.size() + 24), end);
    std::string date = out.substr(start.size(), 24);
    // In the 24 characters, position 3 is the blank after the weekday, 13 and 16 are the colons of
    // the time, and the year starts at 20.
    EXPECT_EQ(date[3], ' ');
    EXPECT_EQ(date[13], ':');
    EXPECT_EQ(date[16], ':');
    EXPECT_TRUE(number_between(date.substr(20), "", "")) << date;
    user_name = saved_user;
    snprintf(host_name, sizeof host_name, "%s", saved_host.c_str());
}

TEST_F(MetadataTest, AgeIsTheTimeSinceTheFixedMoment)
{
    testing::internal::CaptureStdout();
    age_command();
    std::string out = testing::internal::GetCapturedStdout();
    // The number depends on the clock at the time of the run, so only the text around it is fixed.
    EXPECT_TRUE(number_between(out, "I am ", " years old!\n")) << out;
}

TEST(AliasTest, ResetRemovesOnlyTemporaryAliases)
{
    // The leading ~ marks an alias as temporary. One is defined on each side of the lasting alias,
    // so removal has to carry on past an entry that stays.
    alias_define("~tmp", "echo a");
    alias_define("keep", "echo b");
    alias_define("~other", "echo c");
    remove_temporary_aliases();
    EXPECT_EQ(nv_find(alias_list, "~tmp"), nullptr);
    EXPECT_EQ(nv_find(alias_list, "~other"), nullptr);
    ASSERT_NE(nv_find(alias_list, "keep"), nullptr);
    // The alias list is global, so the surviving entry is taken out by hand for the tests that
    // follow.
    nv_remove(alias_list, "keep");
}

} // namespace
