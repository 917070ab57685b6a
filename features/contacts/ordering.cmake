# The tabs' sort modes and the orders they give the contact and room lists,
# with the online-first lists that follow presence.
target_sources(tessaly_features_contacts PRIVATE
  models/contact_sort_mode.cpp models/contact_sort_mode.h
  models/contact_list_order.cpp models/contact_list_order.h
  providers/contact_list_scheduler.cpp providers/contact_list_scheduler.h
  providers/contact_list_provider.cpp providers/contact_list_provider.h)
