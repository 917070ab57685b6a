// The donor targets of the precompiled headers need one source of their own.
