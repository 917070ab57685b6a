# Tests of the navigation rail, the bottom navigation, the account switcher and the floating chat head.
