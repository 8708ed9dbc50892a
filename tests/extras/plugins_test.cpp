// Plug-in libraries, loaded for real: the suite builds small libraries
// (tests/extras/plugins/) and copies them into folders of the test's own.
// A library is found only by absolute path in the program folders, only
// when nobody but the user could have changed it, and binds at once; every
// complaint the loader can give leaves the slot free.
#include <gtest/gtest.h>

#include <csignal>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "command/command.h"
#include "common/settings_vars.h"
#include "common/switches.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "fixtures/search_lists.h"

namespace {

namespace fs = std::filesystem;

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Copies the built library NAME into the folder as FILE with the mode.
void install_plugin(const std::string &folder, const char *name, const char *file, fs::perms mode = fs::perms(0755))
{
    fs::create_directories(folder);
    std::string to = folder + "/" + file;
    fs::copy_file(std::string(QV_TEST_PLUGIN_FOLDER) + "/lib" + name + ".so", to,
                  fs::copy_options::overwrite_existing);
    fs::permissions(to, mode);
}

class Plugins : public ::testing::Test {
  protected:
    ScratchFolder scratch{"plugins"};
    std::string folder = scratch.path + "/plugins";
    void SetUp() override
    {
        fixture_empty_link();
        clear_search_lists();
        for (const char *name : {"greet", "noinit", "nocallback", "unresolved", "crash", "update", "genHH"})
            install_plugin(folder, name, (std::string("lib") + name + ".so").c_str());
        run_command(("path " + folder + " x").c_str());
    }
    void TearDown() override
    {
        run_command("plugin tclose");
        clear_search_lists();
    }
};

TEST_F(Plugins, ACommandPluginGreetsRegistersItsCallbackAndBuildsThroughTheProgram)
{
    std::string text = run_command("plugin load greet");
    EXPECT_EQ(text.rfind("space for 10 plugins allocated\n", 0), 0u) << text;
    EXPECT_TRUE(contains(text, "looking for `libgreet.so'\n")) << text;
    EXPECT_TRUE(contains(text, "loaded plugin from `" + folder + "/libgreet.so'\n")) << text;
    EXPECT_TRUE(contains(text, "greeting was hello from Quorvane\n")) << text;
    EXPECT_TRUE(contains(text, " *** can't find function `no_such_function'")) << text;
    EXPECT_TRUE(contains(text, "plugin callback is `tick'\n")) << text;

    text = run_command("plugin call greet 12");
    EXPECT_TRUE(contains(text, "tick got 12\n")) << text;
    ASSERT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, 4);
    EXPECT_TRUE(component_table[0].closed);
    EXPECT_EQ(fixture_check_invariants(), "");
    double side = bead_positions[1].x;
    EXPECT_GT(side, 1.0);
    EXPECT_LT(side, 2.0);
    EXPECT_DOUBLE_EQ(bead_positions[2].y, side);

    // The slot table: a smaller count changes nothing, an absurd one is
    // refused, a larger one forgets the plug-ins loaded.
    EXPECT_EQ(run_command("plugin alloc 5"), "");
    EXPECT_TRUE(contains(run_command("plugin alloc 109"),
                         "absurd value of `109' plugins requested (maximum is 108), ignoring you..."));
    EXPECT_TRUE(contains(run_command("plugin call greet 1"), "tick got 1\n"));
    EXPECT_TRUE(contains(run_command("plugin load greet"), "closing old `greet' plugin\n"));
    EXPECT_TRUE(contains(run_command("plugin unload greet"), "closing old `greet' plugin\n"));
    EXPECT_TRUE(contains(run_command("plugin close greet"), " *** no `greet' plugin opened"));
    EXPECT_TRUE(contains(run_command("plugin call greet 1"), " *** no plugin with name `greet'"));
    run_command("plugin load greet");
    EXPECT_TRUE(contains(run_command("plugin alloc 20"), "space for 20 plugins allocated\n"));
    EXPECT_TRUE(contains(run_command("plugin call greet 1"), " *** no plugin with name `greet'"));
    EXPECT_TRUE(contains(run_command("plugin frobnicate"), " *** unknown option `frobnicate'"));
}

TEST_F(Plugins, ALibraryThatFailsLeavesTheSlotFreeAndSaysWhy)
{
    struct Case {
        const char *line;
        std::vector<std::string> said;
    } cases[] = {
        {"plugin load noinit", {" *** can't find init() function!"}},
        {"plugin load nocallback",
         {"plugin callback is `missing'\n", " *** can't find plugin callback function!",
          "closing old `nocallback' plugin\n"}},
        // Immediate binding: the missing symbol stops the load, with the
        // loader's reason.
        {"plugin load unresolved",
         {" *** can't load library from `" + folder + "/libunresolved.so': ", "qv_function_nobody_defines"}},
        {"plugin load nothere", {"looking for `libnothere.so'\n", " *** can't open file `libnothere.so'"}},
        {"plugin load ../plugins/greet", {" *** plugin names hold no `/': `lib../plugins/greet.so' refused"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Twice: the slot is free again and the second load tries anew.
        for (int round = 0; round < 2; ++round) {
            std::string text = run_command(c.line);
            for (const std::string &part : c.said)
                EXPECT_TRUE(contains(text, part)) << text;
            EXPECT_FALSE(contains(text, "no available plugins")) << text;
        }
    }
    // Ten failures later all ten slots are still free.
    for (int i = 0; i < 10; ++i)
        run_command("plugin load noinit");
    EXPECT_TRUE(contains(run_command("plugin load greet"), "plugin callback is `tick'\n"));
}

TEST_F(Plugins, OnlyTheUsersOwnFilesInTheProgramFoldersLoad)
{
    // Writable by the group: anyone of the group could have put code in.
    install_plugin(folder, "greet", "libshared.so", fs::perms(0775));
    std::string text = run_command("plugin load shared");
    EXPECT_TRUE(contains(text, " *** library `" + folder + "/libshared.so' refused: it is writable by group or others"))
        << text;
    EXPECT_FALSE(contains(text, "plugin callback is")) << text;
    install_plugin(folder, "greet", "libworld.so", fs::perms(0757));
    EXPECT_TRUE(contains(run_command("plugin load world"), "refused: it is writable by group or others"));

    // Owned by another user (only root can give a file away).
    if (geteuid() == 0) {
        install_plugin(folder, "greet", "libtheirs.so");
        ASSERT_EQ(chown((folder + "/libtheirs.so").c_str(), 65534, 65534), 0);
        text = run_command("plugin load theirs");
        EXPECT_TRUE(contains(text, " *** library `" + folder + "/libtheirs.so' refused: it is owned by another user"))
            << text;
    }

    // A decoy in the current folder is never taken, even with "." on the
    // list: only absolute folders are searched.
    install_plugin(scratch.path, "greet", "libdecoy.so");
    run_command("path . x");
    text = run_command("plugin load decoy");
    EXPECT_TRUE(contains(text, " *** can't open file `libdecoy.so'")) << text;
    EXPECT_FALSE(contains(text, "loaded plugin")) << text;
}

TEST_F(Plugins, FoldersAndLinksOnTheWayAreCheckedAndOnlyARegularFileOpens)
{
    auto search_only = [](const std::string &f) {
        clear_search_lists();
        run_command(("path " + f + " x").c_str());
    };
    // A link of the user's to a library in a folder of the user's loads.
    std::string other = scratch.path + "/other";
    install_plugin(other, "greet", "libgreet.so");
    fs::create_symlink(other + "/libgreet.so", folder + "/libmine.so");
    std::string text = run_command("plugin load mine");
    EXPECT_TRUE(contains(text, "plugin callback is `tick'\n")) << text;

    // A FIFO under a library's name is refused at once, never opened (the
    // open would wait for a writer).
    ASSERT_EQ(mkfifo((folder + "/libfifo.so").c_str(), 0600), 0);
    text = run_command("plugin load fifo");
    EXPECT_TRUE(contains(text, " *** library `" + folder + "/libfifo.so' refused: it is not a regular file")) << text;

    // The library's own folder writable by others, sticky bit or not.
    std::string open_folder = scratch.path + "/open";
    install_plugin(open_folder, "greet", "libgreet.so");
    search_only(open_folder);
    for (fs::perms mode : {fs::perms(0777), fs::perms(01777), fs::perms(0775)}) {
        fs::permissions(open_folder, mode);
        text = run_command("plugin load greet");
        EXPECT_TRUE(contains(text, " *** library `" + open_folder + "/libgreet.so' refused: the folder `" +
                                       open_folder + "' is writable by group or others"))
            << text;
        EXPECT_FALSE(contains(text, "plugin callback is")) << text;
    }
    // A folder above it writable by others: it could be renamed away and
    // replaced; one with the sticky bit (as /tmp) could not.
    std::string above = scratch.path + "/above";
    install_plugin(above + "/inner", "greet", "libabove.so");
    search_only(above + "/inner");
    fs::permissions(above, fs::perms(0777));
    text = run_command("plugin load above");
    EXPECT_TRUE(contains(text, "refused: the folder `" + above + "' is writable by group or others")) << text;
    fs::permissions(above, fs::perms(01777));
    EXPECT_TRUE(contains(run_command("plugin load above"), "plugin callback is `tick'\n"));

    // Another user's link, folder or link target on the way (only root can
    // give them away).
    if (geteuid() == 0) {
        std::string theirs = scratch.path + "/theirs";
        fs::create_directories(theirs);
        fs::create_symlink(other + "/libgreet.so", theirs + "/liblinked.so");
        ASSERT_EQ(lchown((theirs + "/liblinked.so").c_str(), 65534, 65534), 0);
        search_only(theirs);
        text = run_command("plugin load linked");
        EXPECT_TRUE(contains(text, "refused: the link `" + theirs + "/liblinked.so' is owned by another user")) << text;
        EXPECT_FALSE(contains(text, "plugin callback is")) << text;

        install_plugin(theirs + "/inner", "greet", "libinner.so");
        ASSERT_EQ(chown((theirs + "/inner").c_str(), 65534, 65534), 0);
        search_only(theirs + "/inner");
        text = run_command("plugin load inner");
        EXPECT_TRUE(contains(text, "refused: the folder `" + theirs + "/inner' is owned by another user")) << text;
    }
}

TEST_F(Plugins, TheFileCheckedIsTheFileLoaded)
{
    // Another library put in the checked one's place after the check (here
    // the generator, another user's in a real attack) is not what loads.
    TrustedLibrary found = find_trusted_library("libgreet.so", false);
    ASSERT_NE(found.stream, nullptr);
    EXPECT_EQ(found.path, folder + "/libgreet.so");
    install_plugin(folder, "genHH", "libswap.so");
    fs::rename(folder + "/libswap.so", folder + "/libgreet.so");
    void *handle = load_trusted_library(found, "!can't load library from `", false);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(found.stream, nullptr);
    EXPECT_NE(dlsym(handle, "init"), nullptr);
    EXPECT_EQ(dlsym(handle, "genHH"), nullptr);
    dlclose(handle);
    // Loaded by name now, the file in place is the generator.
    TrustedLibrary again = find_trusted_library("libgreet.so", false);
    handle = load_trusted_library(again, "!can't load library from `", false);
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(dlsym(handle, "genHH"), nullptr);
    dlclose(handle);
}

TEST_F(Plugins, ACrashInAPluginNamesThePluginAndTheFunction)
{
    run_command("plugin load crash");
    EXPECT_EXIT(run_command("plugin call crash now"), ::testing::KilledBySignal(SIGSEGV),
                "plugin `crash' crashed in boom\\(\\)");
}

TEST_F(Plugins, TheUpdateLibraryExchangesTheBeads)
{
    for (const char *line : {"plugin tupdate", "plugin tcopy", "plugin tpaste"})
        EXPECT_TRUE(contains(run_command(line), " *** no plugin defined!")) << line;
    EXPECT_TRUE(contains(run_command("plugin tclose"), " *** not loaded"));

    std::string text = run_command("plugin tinit");
    EXPECT_TRUE(contains(text, "Opened library `" + folder + "/libupdate.so'\n")) << text;
    EXPECT_TRUE(contains(text, "Found update(), copy(), and paste() functions!\n")) << text;
    EXPECT_TRUE(contains(run_command("plugin tinit"), " *** plugin already opened"));

    fixture_square(2.0);
    run_command("plugin tpaste");  // the library keeps the count, 4
    run_command("plugin tcopy");   // and hands back a triangle at z = 4
    ASSERT_EQ(component_count, 1);
    ASSERT_EQ(bead_count, 3);
    EXPECT_EQ(fixture_check_invariants(), "");
    EXPECT_DOUBLE_EQ(bead_positions[1].x, 2.0);
    EXPECT_DOUBLE_EQ(bead_positions[2].z, 4.0);
    run_command("plugin tupdate");
    EXPECT_DOUBLE_EQ(bead_positions[1].x, 3.0);
    // The relaxation step's call, with the count and coordinates of now.
    update_plugin_step();
    EXPECT_DOUBLE_EQ(bead_positions[0].x, 2.0);

    EXPECT_EQ(run_command("plugin tclose"), "");
    for (const char *line : {"plugin tupdate", "plugin tcopy", "plugin tpaste"})
        EXPECT_TRUE(contains(run_command(line), " *** no plugin defined!")) << line;
}

TEST_F(Plugins, AnUpdateLibraryWithoutPasteDoesNotOpenAndAFailingStepSaysSoOnce)
{
    std::string half = scratch.path + "/half";
    install_plugin(half, "halfupdate", "libupdate.so");
    clear_search_lists();
    run_command(("path " + half + " x").c_str());
    std::string text = run_command("plugin tinit");
    EXPECT_TRUE(contains(text, " *** can't find paste() function")) << text;
    EXPECT_TRUE(contains(run_command("plugin tupdate"), " *** no plugin defined!"));

    clear_search_lists();
    fixture_square(2.0);
    forget_last_complaint();
    std::string first, later;
    {
        OutputCapture out;
        update_plugin_step();
        first = out.take();
        update_plugin_step();
        update_plugin_step();
        later = out.take();
    }
    EXPECT_TRUE(contains(first, " *** can't open file `libupdate.so'")) << first;
    EXPECT_EQ(later, "");
    // Once the library can be found the next step opens it and moves the beads.
    run_command(("path " + folder + " x").c_str());
    double x = bead_positions[0].x;
    update_plugin_step();
    EXPECT_DOUBLE_EQ(bead_positions[0].x, x + 1);
}

TEST_F(Plugins, TheGeneratorLoadsOnFirstUseAndReplacesTheLinkOnlyOnSuccess)
{
    std::string text = run_command("plugin genHH 30");
    EXPECT_TRUE(contains(text, "loaded plugin from `" + folder + "/libgenHH.so'\n")) << text;
    EXPECT_TRUE(contains(text, "generalized hedgehog knot created with 30 edges\n")) << text;
    ASSERT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, 30);
    EXPECT_TRUE(component_table[0].closed);
    EXPECT_EQ(fixture_check_invariants(), "");
    EXPECT_NEAR(bead_positions[0].x, 10.0, 1e-12);

    // The generator fails for 13: the link stays as it was.
    text = run_command("plugin genhh 13");
    EXPECT_FALSE(contains(text, "created")) << text;
    EXPECT_EQ(bead_count, 30);
    EXPECT_TRUE(contains(run_command("plugin GENHH load"), "closing old plugin\n"));
}

// With -securely the relaxation step loads nothing either, and says so once.
TEST_F(Plugins, SecurelyTheRelaxationStepOpensNoLibrary)
{
    secure_mode = 1;
    fixture_square(2.0);
    double x = bead_positions[0].x;
    std::string text;
    {
        OutputCapture out;
        for (int i = 0; i < 3; ++i)
            update_plugin_step();
        text = out.take();
    }
    secure_mode = 0;
    const std::string refusal = "refused: no program location is set when running securely";
    size_t first = text.find(refusal);
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(refusal, first + 1), std::string::npos) << text;
    EXPECT_DOUBLE_EQ(bead_positions[0].x, x);
    EXPECT_TRUE(contains(run_command("plugin tupdate"), " *** no plugin defined!"));
}

}  // namespace
