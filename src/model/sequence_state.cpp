#include "model/sequence.h"

// The ended flag of the knot sequence; a weak placeholder (no sequence has
// ended) that the sequence reader's own definition replaces.
[[gnu::weak]] int sequence_is_ended()
{
    return 0;
}
