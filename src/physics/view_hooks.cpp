#include "physics/view_hooks.h"

#include "command/command.h"
#include "render/render.h"

[[gnu::weak]] void get_dt_code_for_display(char *, char *) {}

[[gnu::weak]] void redisplay_if_changed()
{
    check_for_dirt();
    if (sv::dirty || sv::locdirty) {
        view_window_make_current();
        post_redisplay();
    }
}
