// The engine page's run toggle: pressed with no engine knot it complains
// and falls back to "run"; with a knot it starts and stops the engine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "command/output_capture.h"
#include "fixtures/capture.h"
#include "lattice/lattice.h"
#include "panel/panel.h"
#include "panel/widgets.h"

namespace {

PanelButton *run_toggle()
{
    for (PanelWidget *w = panel_widgets; w; w = w->next)
        if (w->kind == WIDGET_BUTTON && w->panel_mask == page_mask(PAGE_BFACF)) {
            PanelButton *b = widget_button(w);
            if (b->label && b->alt_label && !strcmp(b->label, "stop") && !strcmp(b->alt_label, "run"))
                return b;
        }
    return nullptr;
}

// What a press does: the toggle flips its state, then calls back.
std::string press(PanelButton *b)
{
    OutputCapture out;
    *b->state = !*b->state;
    b->callback(b->callback_arg);
    return out.take();
}

TEST(EnginePanel, RunToggleNeedsAKnot)
{
    run_command("bfacf init");
    PanelButton *b = run_toggle();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->state, nullptr);
    EXPECT_NE(press(b).find("nuthin' loaded in BFACF engine"), std::string::npos);
    EXPECT_EQ(*b->state, 0);
    EXPECT_EQ(bfacf_running, 0);
    run_command("bfacf news NNEESSWW");
    press(b);
    EXPECT_EQ(*b->state, 1);
    EXPECT_EQ(bfacf_running, 1);
    press(b);
    EXPECT_EQ(*b->state, 0);
    EXPECT_EQ(bfacf_running, 0);
    run_command("bfacf init");
}

} // namespace
