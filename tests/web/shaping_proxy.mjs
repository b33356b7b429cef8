// A proxy in front of our server that stands for a phone's network: it counts what crosses it,
// answer by answer, and can shape the link: half a round trip each way, one more round trip for
// each new connection, and one downlink and one uplink shared by all connections. Chromium's own
// network emulation does not slow loopback, so a phone's figures are measured through this.
//   const proxy = await start_proxy(target_port, { rtt_ms: 150, down_kbps: 1600, up_kbps: 750 });
//   proxy.url, proxy.answers (each { method, path, status, encoding, bytes }), proxy.bytes_down, proxy.stop()
//   proxy.down_by(time): the bytes that had reached the phone by that time (Date.now() clock)
//   proxy.hold(path => bool): requests for such paths wait at the proxy until proxy.release()
import { createServer, connect } from 'node:net';

// A link of `kbps` shared in arrival order: each chunk leaves once the link has carried the ones
// before it.
function link(kbps) {
  let free_at = 0;
  return bytes => {
    if (!kbps) return 0;
    const now = Date.now();
    free_at = Math.max(free_at, now) + (bytes * 8) / kbps;
    return free_at - now;
  };
}

// Reads HTTP/1.1 answers (each with a Content-Length, as our server sends them) off a stream of
// chunks, and tells each whole one to `done(status, bytes, encoding)`.
function answer_reader(done) {
  let head = Buffer.alloc(0), body_left = -1, status = 0, size = 0, encoding = '';
  return chunk => {
    let rest = chunk;
    while (rest.length) {
      if (body_left < 0) {
        head = Buffer.concat([head, rest]);
        const end = head.indexOf('\r\n\r\n');
        if (end < 0) return;
        const text = head.subarray(0, end).toString('latin1');
        status = Number((text.match(/^HTTP\/1\.1 (\d+)/) || [])[1] || 0);
        const length = Number((text.match(/\r\ncontent-length: *(\d+)/i) || [])[1] || 0);
        encoding = (text.match(/\r\ncontent-encoding: *(\S+)/i) || [])[1] || '';
        // An interim answer (100 Continue) has no body and is not the answer.
        if (status === 100) {
          rest = head.subarray(end + 4);
          head = Buffer.alloc(0);
          continue;
        }
        size = end + 4;
        body_left = length;
        rest = head.subarray(end + 4);
        head = Buffer.alloc(0);
      }
      const take = Math.min(body_left, rest.length);
      body_left -= take;
      size += take;
      rest = rest.subarray(take);
      if (body_left === 0) {
        done(status, size, encoding);
        body_left = -1;
      }
    }
  };
}

export function start_proxy(target_port, { rtt_ms = 0, down_kbps = 0, up_kbps = 0 } = {}) {
  const down = link(down_kbps), up = link(up_kbps);
  const sockets = new Set();
  const proxy = { answers: [], bytes_down: 0, bytes_up: 0, connections: 0 };
  // When each chunk reached the phone, in order: [time, bytes so far].
  const arrived = [];
  let held_paths = () => false, held = [];
  proxy.down_by = time => {
    let lo = 0, hi = arrived.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (arrived[mid][0] <= time) lo = mid + 1;
      else hi = mid;
    }
    return lo ? arrived[lo - 1][1] : 0;
  };
  proxy.hold = which => { held_paths = which; };
  proxy.release = () => {
    held_paths = () => false;
    for (const go of held.splice(0)) go();
  };
  let delivered = 0;
  const later = (ms, fn) => (ms > 0 ? setTimeout(fn, ms) : fn());
  const server = createServer(client => {
    proxy.connections++;
    const upstream = connect(target_port, '127.0.0.1');
    sockets.add(client).add(upstream);
    const asked = [];
    let request_head = '';
    const read_answer = answer_reader((status, bytes, encoding) => {
      const q = asked.shift() || { method: '?', path: '?' };
      proxy.answers.push({ ...q, status, encoding, bytes });
    });
    // A new connection costs a round trip (the handshake) before its first bytes go; each
    // direction keeps its chunks in order.
    let up_due = Date.now() + rtt_ms, down_due = 0;
    const due = (after, wait) => Math.max(after, Date.now() + wait);
    // A request for a held path waits, and so does whatever follows it on its connection.
    let waiting = null;
    const forward = chunk => {
      proxy.bytes_up += chunk.length;
      up_due = due(up_due, up(chunk.length) + rtt_ms / 2);
      later(up_due - Date.now(), () => upstream.write(chunk));
    };
    client.on('data', chunk => {
      request_head += chunk.toString('latin1');
      let hold_this = false;
      for (let m; (m = request_head.match(/^([A-Z]+) (\S+) HTTP\/1\.1\r\n[\s\S]*?\r\n\r\n/));) {
        asked.push({ method: m[1], path: m[2] });
        if (held_paths(m[2])) hold_this = true;
        const length = Number((m[0].match(/\r\ncontent-length: *(\d+)/i) || [])[1] || 0);
        request_head = request_head.slice(m[0].length + length);
      }
      if (request_head.length > 65536) request_head = '';
      if (waiting) return waiting.push(chunk);
      if (!hold_this) return forward(chunk);
      waiting = [chunk];
      held.push(() => {
        for (const c of waiting) forward(c);
        waiting = null;
      });
    });
    upstream.on('data', chunk => {
      proxy.bytes_down += chunk.length;
      read_answer(chunk);
      down_due = due(down_due, down(chunk.length) + rtt_ms / 2);
      later(down_due - Date.now(), () => {
        delivered += chunk.length;
        arrived.push([Date.now(), delivered]);
        client.write(chunk);
      });
    });
    const close = () => {
      client.destroy();
      upstream.destroy();
      sockets.delete(client);
      sockets.delete(upstream);
    };
    client.on('close', close).on('error', close);
    // The server's close reaches the phone after the bytes before it.
    upstream.on('close', () => later(Math.max(0, down_due - Date.now()) + rtt_ms / 2, close))
      .on('error', close);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => {
    proxy.url = `http://127.0.0.1:${server.address().port}/`;
    proxy.stop = () => new Promise(done => {
      for (const s of sockets) s.destroy();
      server.close(() => done());
    });
    resolve(proxy);
  }));
}
