# Tests of the desktop frame, its layout rule, dividers, shortcuts and focus order.
