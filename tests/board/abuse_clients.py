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
  abuse_clients.py trickle PORT
      one request with Connection: close, then a byte every half second
      after its answer; prints the seconds from the answer's end until the
      board closed the connection (null if it held it for 10 s).
  abuse_clients.py forwarded PORT ADDRESS COUNT
      COUNT connections from 127.0.0.1, each the header of a request from
      ADDRESS (in X-Forwarded-For) whose body never comes; prints the status
      of every answer that comes within 5 s (null for none).
  abuse_clients.py steady_reader PORT PATH SECONDS
      one connection asking for PATH and taking 128 KiB of it every half
      second through a small window; prints the bytes it got in SECONDS and
      whether the board cut it before.
  abuse_clients.py slow_readers PORT PATH COUNT PID
      COUNT connections asking for PATH, each reading its answer slowly
      through a small window; prints the board's (PID) resident memory in
      KiB before they connect, once each has 64 KiB of the answer, and once
      each has 1 MiB, then closes them.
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


def trickle(port):
    sock = socket.create_connection(("127.0.0.1", port))
    sock.sendall(b"GET /api/v1/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
    answer = b""
    while b"\r\n\r\n" not in answer:
        answer += sock.recv(4096)
    # The board half-closes after its answer: the end of the answer is its FIN.
    while sock.recv(4096):
        pass
    answered = time.monotonic()
    lasted = None
    while time.monotonic() - answered < 10:
        time.sleep(0.5)
        try:
            sock.send(b"x")
        except OSError:
            lasted = time.monotonic() - answered
            break
    print(json.dumps({"lasted": lasted}), flush=True)


def status_of(sock, until):
    """The status of the answer on `sock` before `until`, or None."""
    data = b""
    while b"\r\n" not in data:
        ready, _, _ = select.select([sock], [], [], max(0, until - time.monotonic()))
        if not ready:
            return None
        try:
            chunk = sock.recv(4096)
        except ConnectionError:
            return None
        if not chunk:
            return None
        data += chunk
    return int(data.split(b" ")[1])


def forwarded(port, address, count):
    request = ("POST /api/v1/runs HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: %s\r\n"
               "Content-Length: 100\r\n\r\nab" % address).encode()
    socks = []
    for _ in range(count):
        sock = socket.create_connection(("127.0.0.1", port))
        sock.sendall(request)
        socks.append(sock)
    until = time.monotonic() + 5
    statuses = [None] * count
    waiting = list(socks)
    while waiting and time.monotonic() < until:
        ready, _, _ = select.select(waiting, [], [], max(0, until - time.monotonic()))
        for sock in ready:
            statuses[socks.index(sock)] = status_of(sock, until)
            waiting.remove(sock)
    print(json.dumps({"statuses": statuses}), flush=True)
    for sock in socks:
        sock.close()


def steady_reader(port, path, seconds):
    sock = socket.socket()
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 16384)
    sock.connect(("127.0.0.1", port))
    sock.sendall(("GET %s HTTP/1.1\r\nHost: x\r\n\r\n" % path).encode())
    started = time.monotonic()
    got, cut = 0, False
    while not cut and time.monotonic() - started < seconds:
        goal = got + (128 << 10)
        while got < goal:
            try:
                chunk = sock.recv(min(16384, goal - got))
            except ConnectionError:
                chunk = b""
            if not chunk:
                cut = True
                break
            got += len(chunk)
        # The reader's pace, not a wait for the board.
        time.sleep(0.5)
    print(json.dumps({"read": got, "cut": cut}), flush=True)
    sock.close()


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS for %d" % pid)


def slow_readers(port, path, count, pid):
    before = resident_kib(pid)
    request = ("GET %s HTTP/1.1\r\nHost: x\r\n\r\n" % path).encode()
    socks = []
    for _ in range(count):
        sock = socket.socket()
        # A small window: the board's writes wait for this reader.
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 16384)
        sock.connect(("127.0.0.1", port))
        sock.sendall(request)
        socks.append(sock)
    got = [0] * count
    readings = {"before": before}
    started = time.monotonic()
    for goal, name in ((64 << 10, "first"), (1 << 20, "later")):
        # Round after round, each reader takes a little, until each has its goal.
        while min(got) < goal and time.monotonic() - started < GIVE_UP:
            for k, sock in enumerate(socks):
                if got[k] >= goal:
                    continue
                ready, _, _ = select.select([sock], [], [], 1)
                if not ready:
                    continue
                chunk = sock.recv(16384)
                if not chunk:
                    raise RuntimeError("reader %d cut after %d bytes" % (k, got[k]))
                got[k] += len(chunk)
        readings[name] = resident_kib(pid)
    readings["least_read"] = min(got)
    print(json.dumps(readings), flush=True)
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
    elif command == "trickle":
        trickle(port)
    elif command == "forwarded":
        forwarded(port, sys.argv[3], int(sys.argv[4]))
    elif command == "steady_reader":
        steady_reader(port, sys.argv[3], float(sys.argv[4]))
    elif command == "slow_readers":
        slow_readers(port, sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
    else:
        flood(port, sys.argv[3], int(sys.argv[4]))
