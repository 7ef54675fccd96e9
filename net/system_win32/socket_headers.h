// The Winsock headers of the socket calls the portable network files make (recv,
// getaddrinfo, inet_addr); the CMakeLists puts this folder or its POSIX twin on the path.
#ifndef TESSARON_NET_SOCKET_HEADERS_H_
#define TESSARON_NET_SOCKET_HEADERS_H_

#include <winsock2.h>
#include <ws2tcpip.h>

#endif  // TESSARON_NET_SOCKET_HEADERS_H_
