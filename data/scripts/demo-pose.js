// A relaxed pose for the demo figure: run with
//   hxhost --script data/scripts/demo-pose.js
// (add --screenshot FILE to render it). Each value is one undo step away.
var pose = [
    ['Left Shoulder', 'zRot', -60], ['Right Shoulder', 'zRot', 60],
    ['Left Forearm', 'yRot', -40], ['Right Forearm', 'yRot', 40],
    ['Left Thigh', 'xRot', 20], ['Left Shin', 'xRot', 30],
    ['Head', 'yRot', -15], ['Neck', 'xRot', -5]
];
for (var i = 0; i < pose.length; ++i) {
    if (!Host.setValue(pose[i][0], pose[i][1], pose[i][2]))
        throw new Error('cannot set ' + pose[i][0] + ' ' + pose[i][1]);
}
Host.selectNode('Left Forearm');
