# The TURN credentials against the development homeserver, started per test,
# and a call relayed by coturn with them.
tessaly_add_test(core_voip_turn_devserver_tests
  SOURCES voip/turn_credentials_devserver_test.cpp voip/turn_relay_devserver_test.cpp voip/coturn_relay.h
  LIBS tessaly_core_voip tessaly_test_matrix_clients tessaly_test_webrtc_loopback
  GUI
  LABELS integration
  # The relay listens on the fixed port the ICE configuration names.
  RESOURCE_LOCK relay_port)
add_dependencies(core_voip_turn_devserver_tests devserver)
