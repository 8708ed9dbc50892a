/*
 * Defines the one shared upcall table, its slots null until start-up fills them.
 */
#include "export/upcalls.h"

ExportUpcalls export_upcalls;
