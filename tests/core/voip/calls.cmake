# One side of a real call (our call manager over the engine's test media), in
# the test process and in a program of its own that tests drive over its
# standard input.
add_library(tessaly_test_call_endpoint STATIC voip/call_endpoint.cpp voip/call_endpoint.h)
tessaly_target_defaults(tessaly_test_call_endpoint)
target_link_libraries(tessaly_test_call_endpoint PUBLIC tessaly_core_voip tessaly_core_rooms tessaly_plugins
                                                        tessaly_test_signals tessaly_test_webrtc_loopback
                                                        Qt6::Multimedia)

add_executable(call_peer voip/call_peer.cpp)
tessaly_target_defaults(call_peer)
target_link_libraries(call_peer PRIVATE tessaly_test_call_endpoint tessaly_core_security Qt6::Gui)
set_target_properties(call_peer PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")

# Calls between the test process and the call peer, through the development
# homeserver; the give-up after a dead peer alone waits 20 s.
tessaly_add_test(core_voip_call_peers_tests
  SOURCES voip/call_peers_devserver_test.cpp voip/call_peers_fixture.h voip/call_endpoint_fixture.h voip/call_peer_program.h
  LIBS tessaly_test_call_endpoint tessaly_test_homeserver tessaly_test_matrix_clients tessaly_core_security
  GUI
  LABELS integration slow)
add_dependencies(core_voip_call_peers_tests devserver call_peer)
target_compile_definitions(core_voip_call_peers_tests PRIVATE TESSALY_CALL_PEER_PATH="$<TARGET_FILE:call_peer>")

# The host's engine on a machine without capture devices.
tessaly_add_test(core_voip_device_tests
  SOURCES voip/call_without_devices_test.cpp voip/call_test_support.h
  LIBS tessaly_core_voip tessaly_plugins tessaly_test_webrtc_loopback
  GUI
  LABELS integration)

# Calls with aiortc's media stack, its signalling through matrix-nio.
tessaly_add_test(core_voip_aiortc_tests
  SOURCES voip/aiortc_call_devserver_test.cpp voip/call_endpoint_fixture.h
  LIBS tessaly_test_call_endpoint tessaly_test_homeserver tessaly_test_matrix_clients tessaly_core_security
  GUI
  LABELS integration slow)
add_dependencies(core_voip_aiortc_tests devserver)
target_compile_definitions(core_voip_aiortc_tests PRIVATE
  TESSALY_AIORTC_PEER_PATH="${CMAKE_CURRENT_SOURCE_DIR}/voip/aiortc_call_peer.py"
  TESSALY_NIO_PEER_DIR="${PROJECT_SOURCE_DIR}/tests/platform/matrix")

# The same calls through coturn on loopback, named by the homeserver.
tessaly_add_test(core_voip_turn_call_tests
  SOURCES voip/turn_call_devserver_test.cpp voip/call_peers_fixture.h voip/call_endpoint_fixture.h voip/call_peer_program.h voip/coturn_relay.h
  LIBS tessaly_test_call_endpoint tessaly_test_homeserver tessaly_test_matrix_clients tessaly_core_security
  GUI
  LABELS integration slow
  RESOURCE_LOCK relay_port)
add_dependencies(core_voip_turn_call_tests devserver call_peer)
target_compile_definitions(core_voip_turn_call_tests PRIVATE TESSALY_CALL_PEER_PATH="$<TARGET_FILE:call_peer>")
