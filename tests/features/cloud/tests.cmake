tessaly_add_test(features_cloud_devserver_tests GUI
  SOURCES
    # The personal cloud page over our account on the devserver: found again,
    # never made twice, and its failed view until a session exists.
    cloud/my_cloud_devserver_test.cpp
  LIBS app tessaly_features_cloud tessaly_test_qml tessaly_test_homeserver tessaly_core_rooms Qt6::Test
  LABELS integration)
add_dependencies(features_cloud_devserver_tests devserver)
