# tessaly_add_test(...) targets of this flow.
