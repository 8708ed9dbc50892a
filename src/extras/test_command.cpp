// The developer command `test`.  Built so far: `load` reads a graph file
// back into graph mode (construct/graph_mode.h) and `649` is one draw of
// the `Fun` oracle; every other word is an unknown test.
#include "construct/construct.h"
#include "extras/extras.h"

int test_action(CommandArgs &args)
{
    const char *word = args.words[1];
    if (match_prefix(word, "load")) {
        if (args.nargs < 2) {
            incorrect_usage("test load");
            return 1;
        }
        load_graph_file(args.words[2]);
        return 1;
    }
    if (match_prefix(word, "649")) {
        oracle_draw();
        return 1;
    }
    complain_s("!Unknown test `%s'", word);
    return 1;
}
