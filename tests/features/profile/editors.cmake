tessaly_add_test(features_profile_editors_tests
  SOURCES
    # The profile editors' rules and save order over a recording writer.
    profile/profile_edit_form_test.cpp
    profile/fake_profile_writer.h
  LIBS tessaly_features_profile tessaly_core_providers Qt6::Test)

tessaly_add_test(features_profile_editors_gui_tests GUI
  SOURCES
    # Both profile editors and the avatar sheet offscreen over a recording writer.
    profile/profile_editors_view_test.cpp
    profile/fake_profile_writer.h
  LIBS app tessaly_features_profile tessaly_test_qml Qt6::Test)

tessaly_add_test(features_profile_editors_devserver_tests
  SOURCES
    # Both editors' saves and the avatar upload read back by matrix-nio, and
    # their failures once the server cannot be reached.
    profile/profile_editors_devserver_test.cpp
    ../core/social/social_devserver_fixture.h
  LIBS tessaly_features_profile tessaly_test_homeserver tessaly_core_rooms tessaly_test_process
       tessaly_test_matrix_clients tessaly_test_nio_peer tessaly_core_providers Qt6::Test
  LABELS integration)
add_dependencies(features_profile_editors_devserver_tests devserver)
