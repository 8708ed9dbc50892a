// The help texts that ship in the home's basic/help: one for every command
// word of the command table, each read by the help reader without a
// complaint, each giving the word's forms and one example; `help` alone
// lists every command word.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "command/command.h"
#include "command/command_table.h"
#include "command/output_capture.h"
#include "command/resources.h"
#include "common/messages.h"
#include "fixtures/search_lists.h"
#include "panel/panel.h"

namespace {

const std::string HELP_FOLDER = std::string(QV_FUZZ_HOME) + "/basic/help/";

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HelpTexts : public ::testing::Test {
protected:
    int saved_graphics = graphics_enabled;

    void SetUp() override
    {
        // The home's read list, as the program has it.
        clear_search_lists();
        add_search_folders(QV_FUZZ_HOME "/basic", 'r');
        help_lines.clear();
    }
    void TearDown() override
    {
        graphics_enabled = saved_graphics;
        clear_search_lists();
    }
};

TEST_F(HelpTexts, EveryCommandWordHasATextThatTheHelpCommandReads)
{
    graphics_enabled = 1; // read into the window's lines; no window without GLUT
    for (int i = 0; i < command_table_size; ++i) {
        const std::string word = command_table[i].name;
        SCOPED_TRACE(word);
        const std::string raw = read_file(HELP_FOLDER + word + ".txt");
        ASSERT_FALSE(raw.empty()) << "no help/" << word << ".txt";
        // Plain text: the reader cuts a line at its first control character,
        // so a tab or a carriage return would lose the rest of a line.
        for (char c : raw)
            ASSERT_TRUE(c == '\n' || (unsigned char)c >= 32) << "control character " << int(c);

        help_lines.clear();
        int complaints = complaint_count;
        OutputCapture out;
        help_for_command(word.c_str());
        EXPECT_EQ(out.take(), "");
        EXPECT_EQ(complaint_count, complaints);

        // Every line of the file is kept (none is in a skipped block).
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = raw.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(raw.substr(start, end - start));
        ASSERT_EQ(help_lines, lines);

        // Its forms come first, the example last.
        EXPECT_TRUE(help_lines[0] == word || help_lines[0].rfind(word + " ", 0) == 0) << help_lines[0];
        auto example = std::find(help_lines.begin(), help_lines.end(), "Example:");
        ASSERT_NE(example, help_lines.end()) << "no example";
        ASSERT_NE(example + 1, help_lines.end());
        EXPECT_TRUE(std::regex_match(example[1], std::regex("    [^ ].*"))) << example[1];
        for (const std::string &line : help_lines)
            EXPECT_LE(line.size(), 78u) << line;
    }
}

TEST_F(HelpTexts, TheHelpOfHelpListsEveryCommandWord)
{
    std::set<std::string> listed;
    std::string text = read_file(HELP_FOLDER + "help.txt");
    std::string index = text.substr(text.find("Command words."));
    std::regex word("[^ \n]+");
    for (auto it = std::sregex_iterator(index.begin(), index.end(), word); it != std::sregex_iterator(); ++it)
        listed.insert(it->str());
    for (int i = 0; i < command_table_size; ++i)
        EXPECT_TRUE(listed.count(command_table[i].name)) << command_table[i].name << " is not listed";
}

TEST_F(HelpTexts, WithoutGraphicsTheTextIsPrintedAndHelpAloneShowsTheHelpOfHelp)
{
    graphics_enabled = 0;
    OutputCapture out;
    help_command("load", "", "", "", 0, 0, 0, 1);
    EXPECT_EQ(out.take(), read_file(HELP_FOLDER + "load.txt"));
    help_command("", "", "", "", 0, 0, 0, 0);
    EXPECT_EQ(out.take(), read_file(HELP_FOLDER + "help.txt"));
}

TEST_F(HelpTexts, AHelpWordThatIsAPathIsRefusedAndOpensNothing)
{
    graphics_enabled = 0;
    // Paths that would reach the home's own texts from its help folder:
    // each would print a file if the word were put into the path.
    const char *words[] = {"../help/load", "../basic/help/load", "./load", "load/", "/load", "load.txt",
                           "../../resource/QVversions-4937", "help/../load", "", "lo ad", "load\\x"};
    for (const char *word : words) {
        SCOPED_TRACE(word);
        int complaints = complaint_count;
        OutputCapture out;
        help_for_command(word);
        std::string text = out.take();
        EXPECT_EQ(complaint_count, complaints + 1);
        EXPECT_EQ(text.find("load FILE"), std::string::npos) << text;
        EXPECT_EQ(text.find("\n"), text.rfind("\n")) << text; // the complaint's line only
    }
    // A text of the help folder that is no command word still shows.
    OutputCapture out;
    help_for_command("cpanel-main");
    EXPECT_EQ(out.take(), read_file(HELP_FOLDER + "cpanel-main.txt"));
}

} // namespace
