# Tests of the social screens.
