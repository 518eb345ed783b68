#!/usr/bin/env python3
"""Hostile clients of a board on the loopback, bounded in count and time:

  abuse_clients.py drip PORT COUNT
      COUNT connections each sending a request's header one byte every 2 s;
      prints, once every one is closed (or after 30 s), the seconds each
      lasted from its first byte and the bytes it was answered.
  abuse_clients.py flood PORT SOURCE COUNT
      COUNT idle connections from the address SOURCE; prints how many the
      board closed at once and how many it kept, then, once the kept ones
      are closed too (or after 30 s), the longest they were kept.
  abuse_clients.py hold PORT COUNT
      COUNT silent connections, held open until a line comes on standard
      input; prints "open" once all are made.
"""
import json
import resource
import select
import socket
import sys
import time

GIVE_UP = 30


def closed_now(sock, wait):
    """True when the board closed the connection within `wait` seconds."""
    ready, _, _ = select.select([sock], [], [], wait)
    if not ready:
        return False
    try:
        return sock.recv(4096) == b""
    except ConnectionError:
        return True


def drip(port, count):
    request = b"GET /api/v1/health HTTP/1.1\r\nHost: x\r\nX-Slow: " + b"a" * 200
    socks = [socket.create_connection(("127.0.0.1", port)) for _ in range(count)]
    started = time.monotonic()
    lasted = [None] * count
    answered = [0] * count
    sent = 0
    while None in lasted and time.monotonic() - started < GIVE_UP:
        for k, sock in enumerate(socks):
            if lasted[k] is not None:
                continue
            try:
                sock.send(request[sent:sent + 1])
            except OSError:
                lasted[k] = time.monotonic() - started
        sent = min(sent + 1, len(request) - 1)
        # Two seconds of watching for the board closing them, between bytes.
        until = time.monotonic() + 2
        while True:
            open_socks = [s for k, s in enumerate(socks) if lasted[k] is None]
            # Taken after the list: making it may have used up what was left.
            left = until - time.monotonic()
            if not open_socks or left <= 0:
                break
            ready, _, _ = select.select(open_socks, [], [], left)
            for sock in ready:
                k = socks.index(sock)
                try:
                    data = sock.recv(4096)
                except ConnectionError:
                    data = b""
                answered[k] += len(data)
                if not data:
                    lasted[k] = time.monotonic() - started
    print(json.dumps({"lasted": lasted, "answered": answered}), flush=True)


def flood(port, source, count):
    socks = []
    for _ in range(count):
        sock = socket.socket(socket.AF_INET6 if ":" in source else socket.AF_INET)
        sock.bind((source, 0))
        sock.connect(("127.0.0.1" if ":" not in source else "::1", port))
        socks.append(sock)
    # Those past a cap are closed at once: watched for two seconds, well
    # inside the 5 s an idle connection is kept.
    kept = list(socks)
    until = time.monotonic() + 2
    while kept and time.monotonic() < until:
        ready, _, _ = select.select(kept, [], [], max(0, until - time.monotonic()))
        kept = [s for s in kept if s not in ready or not closed_now(s, 0)]
    print(json.dumps({"closed": count - len(kept), "kept": len(kept)}), flush=True)
    started = time.monotonic()
    longest = 0.0
    while kept and time.monotonic() - started < GIVE_UP:
        ready, _, _ = select.select(kept, [], [], 1)
        for sock in ready:
            if closed_now(sock, 0):
                kept.remove(sock)
                longest = time.monotonic() - started
    print(json.dumps({"still_open": len(kept), "longest": longest}), flush=True)


def hold(port, count):
    socks = [socket.create_connection(("127.0.0.1", port)) for _ in range(count)]
    print("open", flush=True)
    sys.stdin.readline()
    for sock in socks:
        sock.close()


if __name__ == "__main__":
    # Room for thousands of connections.
    _, most = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (most, most))
    command, port = sys.argv[1], int(sys.argv[2])
    if command == "drip":
        drip(port, int(sys.argv[3]))
    elif command == "hold":
        hold(port, int(sys.argv[3]))
    else:
        flood(port, sys.argv[3], int(sys.argv[4]))
