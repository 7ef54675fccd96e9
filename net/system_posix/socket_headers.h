// The system headers of the socket calls the portable network files make (recv,
// getaddrinfo, inet_addr); the CMakeLists puts this folder or its Windows twin on the path.
#ifndef TESSARON_NET_SOCKET_HEADERS_H_
#define TESSARON_NET_SOCKET_HEADERS_H_

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#endif  // TESSARON_NET_SOCKET_HEADERS_H_
